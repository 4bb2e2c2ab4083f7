// The mascot view through its loaded QML items: measures in points at small sizes, the chick's
// beak, and the float following `animated`, reduce motion and the scene phase.

#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>

#include "screen_support/ScreenPhone.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

// Style and mood land unescaped inside quoted QML strings, so a double quote or backslash in them
// would break the scene. All four values go into one multi-argument arg call, which substitutes in
// a single pass, so a percent sequence inside one value is not replaced by the next. The offset of
// 100 leaves room above and to the left for parts drawn outside the item's square.
QString mascotScene(const QString& style, const QString& mood, double size, bool animated) {
  return QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    MascotCharacterView { objectName: "mascot"; x: 100; y: 100; style: "%1"; mood: "%2"; size: %3; animated: %4 }
})QML")
      .arg(style, mood, QString::number(size), animated ? QStringLiteral("true") : QStringLiteral("false"));
}

// Traces one stroke at size 80: the offset starts at 2.8, the low end since y grows downward in Qt
// Quick, lies between -2 and 2 after 1.2 seconds and reaches about -2.8 after 2.4.
TEST(MascotViewTest, FloatFollowsMotionAndRestartsFromTheLowEnd) {
  // Constructed before the phone, so it is already collecting when the scene loads, and destroyed
  // after it.
  testing::WarningCollector warnings;
  ScreenPhone phone;
  phone.fake().lifecycle().setApplicationState(ApplicationState::active);
  ASSERT_TRUE(phone.load(mascotScene("cloud", "calm", 80, true)));
  QQuickItem* mascot = phone.find("mascot");
  ASSERT_TRUE(mascot);
  EXPECT_TRUE(mascot->property("floating").toBool());
  EXPECT_DOUBLE_EQ(mascot->property("floatOffset").toDouble(), 2.8);
  phone.advance(1.2);
  const double midway = mascot->property("floatOffset").toDouble();
  // The wide band only proves that the offset is travelling between its ends; the exact easing
  // stays free to change.
  EXPECT_LT(midway, 2.0);
  EXPECT_GT(midway, -2.0);
  phone.advance(1.2);
  EXPECT_NEAR(mascot->property("floatOffset").toDouble(), -2.8, 0.05);

  // Leaving the active state must drop the offset to exactly 0, not freeze it near -2.8. On return
  // it reads 2.8 again, so the float restarts instead of resuming where it stopped.
  phone.fake().lifecycle().setApplicationState(ApplicationState::background);
  phone.settle();
  EXPECT_FALSE(mascot->property("floating").toBool());
  EXPECT_DOUBLE_EQ(mascot->property("floatOffset").toDouble(), 0);
  phone.fake().lifecycle().setApplicationState(ApplicationState::active);
  phone.settle();
  EXPECT_TRUE(mascot->property("floating").toBool());
  EXPECT_DOUBLE_EQ(mascot->property("floatOffset").toDouble(), 2.8);
  EXPECT_TRUE(warnings.take().isEmpty());
}

// Each phone lacks one condition for floating: the first has animated false, the second has reduce
// motion on. The second then gains and loses the float through state changes alone, without a
// reload.
TEST(MascotViewTest, FloatsOnlyWhileAnimatedWithMotionAllowed) {
  testing::WarningCollector warnings;
  ScreenPhone still;
  ASSERT_TRUE(still.load(mascotScene("bear", "busy", 80, false)));
  QQuickItem* mascot = still.find("mascot");
  still.advance(1.0);
  EXPECT_FALSE(mascot->property("floating").toBool());
  EXPECT_DOUBLE_EQ(mascot->property("floatOffset").toDouble(), 0);

  ScreenPhone phone;
  phone.fake().accessibility().setReduceMotion(true);
  ASSERT_TRUE(phone.load(mascotScene("bear", "busy", 80, true)));
  // From here the pointer refers to the second phone's item; the first phone stays alive but is no
  // longer checked.
  mascot = phone.find("mascot");
  phone.advance(1.0);
  EXPECT_FALSE(mascot->property("floating").toBool());
  EXPECT_DOUBLE_EQ(mascot->property("floatOffset").toDouble(), 0);
  // Switching reduce motion off while active starts the float on the same view, from the low end.
  phone.fake().accessibility().setReduceMotion(false);
  phone.settle();
  // The same pointer as before shows that the existing item reacted to the setting, rather than a
  // newly created one starting afresh.
  EXPECT_EQ(phone.find("mascot"), mascot);
  EXPECT_TRUE(mascot->property("floating").toBool());
  EXPECT_DOUBLE_EQ(mascot->property("floatOffset").toDouble(), 2.8);
  // An inactive scene stops it at once, at rest.
  phone.fake().lifecycle().setApplicationState(ApplicationState::inactive);
  phone.settle();
  EXPECT_FALSE(mascot->property("floating").toBool());
  EXPECT_DOUBLE_EQ(mascot->property("floatOffset").toDouble(), 0);
  EXPECT_TRUE(warnings.take().isEmpty());
}

// The measures are read by property name. A renamed property would yield an invalid QVariant,
// which converts to 0 and fails against these nonzero minimums.
TEST(MascotViewTest, SmallMascotsKeepTheirMinimumLineWidthsInPoints) {
  testing::WarningCollector warnings;
  struct Case {
    const char* style;
    const char* mood;
    const char* item;
    const char* property;
    double expected;
  };
  // At size 40 the fractions would give 1.0, 0.8, 1.6 and 1.6 points.
  const Case cases[] = {
      {"bunny", "calm", "headRim", "rimWidth", 1.4}, {"cloud", "calm", "bodyRim", "rimWidth", 1.4},
      {"bunny", "calm", "earRim", "rimWidth", 1.2},  {"kitty", "calm", "kittyEarOuter", "rimWidth", 1.2},
      {"bear", "relaxed", "eye", "height", 2.2},     {"bear", "busy", "mouthShape", "height", 2.0},
  };
  for (const Case& c : cases) {
    ScreenPhone phone;
    ASSERT_TRUE(phone.load(mascotScene(c.style, c.mood, 40, false)));
    QQuickItem* item = phone.find(c.item);
    ASSERT_TRUE(item) << c.style << " " << c.item;
    EXPECT_DOUBLE_EQ(item->property(c.property).toDouble(), c.expected) << c.style << " " << c.item;
  }
  EXPECT_TRUE(warnings.take().isEmpty());
}

// The beak must keep one size and colour in all four moods, while the eye height changes with
// each.
TEST(MascotViewTest, TheChickShowsItsBeakInEveryMoodWhileItsEyesFollowTheMood) {
  testing::WarningCollector warnings;
  // Paired by index with the moods below. At size 100 the relaxed eye is max(4, 2.2) = 4, so the
  // fraction wins; at size 40 the same formula gives max(1.6, 2.2) = 2.2, the minimum checked for
  // the bear above.
  const double eyeHeights[] = {std::max(0.04 * 100, 2.2), 8.2, 9.2, 10};
  const char* moods[] = {"relaxed", "calm", "busy", "needsHug"};
  for (int i = 0; i < 4; ++i) {
    ScreenPhone phone;
    ASSERT_TRUE(phone.load(mascotScene("chick", moods[i], 100, false)));
    QQuickItem* beak = phone.find("mouthShape");
    ASSERT_TRUE(beak);
    EXPECT_TRUE(beak->isVisible()) << moods[i];
    EXPECT_NEAR(beak->width(), 12, 1e-9) << moods[i];
    EXPECT_NEAR(beak->height(), 7, 1e-9) << moods[i];
    EXPECT_EQ(beak->property("color").value<QColor>(), QColor::fromRgbF(0.98f, 0.56f, 0.20f)) << moods[i];
    EXPECT_NEAR(phone.find("eye")->height(), eyeHeights[i], 1e-9) << moods[i];
  }
  EXPECT_TRUE(warnings.take().isEmpty());
}

// Both rectangles are taken in scene coordinates, so they compare directly although the glow lies
// inside the mascot. With clip on, the part of the glow past the square would be cut off even
// though its geometry still reached there.
TEST(MascotViewTest, TheGlowReachesBeyondTheSquareUnclipped) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  ASSERT_TRUE(phone.load(mascotScene("kitty", "calm", 100, false)));
  QQuickItem* mascot = phone.find("mascot");
  EXPECT_FALSE(mascot->clip());
  const QRectF square = phone.sceneRect(mascot);
  EXPECT_LT(phone.sceneRect(phone.find("mascotGlow")).left(), square.left());
  EXPECT_GT(phone.sceneRect(phone.find("mascotGlow")).bottom(), square.bottom());
  EXPECT_TRUE(warnings.take().isEmpty());
}

}  // namespace
}  // namespace duovella
