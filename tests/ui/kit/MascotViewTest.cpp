// The mascot view as loaded and drawn: measures in points at small sizes, the chick's beak, filled
// bodies, the glow beyond the square, and the float following `animated`, reduce motion and the
// scene phase.

#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <cmath>

#include "model/MascotAvatarStyle.h"
#include "screen_support/ScreenPhone.h"
#include "ui/kit/MascotGeometry.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

// Builds a scene holding one mascot at (100, 100), which is why the pixel tests below sample from
// 100 on. Only the first letter of the mood is raised to match the QML enum name, so "needsHug"
// becomes Mascot.NeedsHug; the style goes in as a string for styleOf.
QString mascotScene(const QString& style, const QString& mood, double size, bool animated) {
  return QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    MascotCharacterView { objectName: "mascot"; x: 100; y: 100; style: Mascot.styleOf("%1"); mood: Mascot.%2; size: %3; animated: %4 }
})QML")
      .arg(style, mood.left(1).toUpper() + mood.mid(1), QString::number(size),
           animated ? QStringLiteral("true") : QStringLiteral("false"));
}

// At size 80 the float swings between 2.8 and -2.8 and takes 2.4 s for one way. The phone's clock
// moves only by advance(), so each offset is read at a known time of the swing.
TEST(MascotViewTest, FloatFollowsMotionAndRestartsFromTheLowEnd) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  // The scene is active before loading, so the offset read right after load is the start of the
  // swing.
  phone.fake().lifecycle().setApplicationState(ApplicationState::active);
  ASSERT_TRUE(phone.load(mascotScene("cloud", "calm", 80, true)));
  QQuickItem* mascot = phone.find("mascot");
  ASSERT_TRUE(mascot);
  EXPECT_TRUE(mascot->property("floating").toBool());
  EXPECT_DOUBLE_EQ(mascot->property("floatOffset").toDouble(), 2.8);
  // Half of the 2.4 s swing: the offset must have left the low end without having reached the
  // other one, hence the open range of ±2.
  phone.advance(1.2);
  const double midway = mascot->property("floatOffset").toDouble();
  EXPECT_LT(midway, 2.0);
  EXPECT_GT(midway, -2.0);
  phone.advance(1.2);
  EXPECT_NEAR(mascot->property("floatOffset").toDouble(), -2.8, 0.05);

  // Leaving the foreground must bring the offset to 0, not freeze it at the -2.8 just reached.
  // Returning then starts a new swing at 2.8 instead of resuming the old one.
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

// Takes the conditions of the float one at a time: first `animated` off, then reduce motion on
// with `animated` true, and last an inactive scene. Time is advanced before the first two checks,
// so a float that ran by mistake could show.
TEST(MascotViewTest, FloatsOnlyWhileAnimatedWithMotionAllowed) {
  testing::WarningCollector warnings;
  ScreenPhone still;
  ASSERT_TRUE(still.load(mascotScene("bear", "busy", 80, false)));
  QQuickItem* mascot = still.find("mascot");
  still.advance(1.0);
  EXPECT_FALSE(mascot->property("floating").toBool());
  EXPECT_DOUBLE_EQ(mascot->property("floatOffset").toDouble(), 0);

  ScreenPhone phone;
  // Set before loading, so the view is created with reduce motion already on; the later switch
  // then tests a change on a living item.
  phone.fake().accessibility().setReduceMotion(true);
  ASSERT_TRUE(phone.load(mascotScene("bear", "busy", 80, true)));
  mascot = phone.find("mascot");
  phone.advance(1.0);
  EXPECT_FALSE(mascot->property("floating").toBool());
  EXPECT_DOUBLE_EQ(mascot->property("floatOffset").toDouble(), 0);
  // Switching reduce motion off while active starts the float on the same view, from the low end.
  phone.fake().accessibility().setReduceMotion(false);
  phone.settle();
  // The same pointer shows that the item was kept and reacted to the setting, rather than being
  // built anew.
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

// Reads the geometry held by the loaded item instead of calling MascotGeometry::make, so the tests
// also cover how the view passes its style, mood and size on.
MascotGeometry drawnGeometry(QQuickItem* mascot) { return mascot->property("geometry").value<MascotGeometry>(); }

// Each expected value is the lower limit that replaces a smaller fraction of the size. For the
// relaxed eye, 0.04 × 40 = 1.6 points is raised to 2.2.
TEST(MascotViewTest, SmallMascotsKeepTheirMinimumLineWidthsInPoints) {
  testing::WarningCollector warnings;
  struct Case {
    const char* style;
    const char* mood;
    // A pointer to member, so one loop can check a different field of the geometry in each case.
    double MascotGeometry::*measure;
    double expected;
  };
  // At size 40 the fractions would give 1.0, 0.8, 1.6 and 1.6 points.
  const Case cases[] = {
      {"bunny", "calm", &MascotGeometry::rimWidth, 1.4},    {"cloud", "calm", &MascotGeometry::rimWidth, 1.4},
      {"bunny", "calm", &MascotGeometry::earRimWidth, 1.2}, {"kitty", "calm", &MascotGeometry::earRimWidth, 1.2},
      {"bear", "relaxed", &MascotGeometry::eyeHeight, 2.2}, {"bear", "busy", &MascotGeometry::mouthHeight, 2.0},
  };
  for (const Case& c : cases) {
    ScreenPhone phone;
    ASSERT_TRUE(phone.load(mascotScene(c.style, c.mood, 40, false)));
    QQuickItem* mascot = phone.find("mascot");
    ASSERT_TRUE(mascot) << c.style;
    EXPECT_DOUBLE_EQ(drawnGeometry(mascot).*c.measure, c.expected) << c.style << " " << c.mood;
  }
  EXPECT_TRUE(warnings.take().isEmpty());
}

// Pixels of `image` inside `box` within `tolerance` (per channel, 0–255) of `color`.
int pixelsNear(const QImage& image, const QRect& box, QColor color, int tolerance) {
  int count = 0;
  // QRect's bottom() and right() are the last row and column inside the box, so the loops include
  // them: QRect(100, 100, 100, 100) covers 100 to 199.
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
          std::abs(c.blue() - color.blue()) <= tolerance)
        ++count;
    }
  }
  return count;
}

TEST(MascotViewTest, TheChickShowsItsBeakInEveryMoodWhileItsEyesFollowTheMood) {
  testing::WarningCollector warnings;
  // In the order of the moods below. At size 100 the relaxed eye is 0.04 × 100 = 4 points, above
  // the 2.2 minimum, so the limit does not apply here.
  const double eyeHeights[] = {std::max(0.04 * 100, 2.2), 8.2, 9.2, 10};
  const char* moods[] = {"relaxed", "calm", "busy", "needsHug"};
  const QColor beak = QColor::fromRgbF(0.98f, 0.56f, 0.20f);
  for (int i = 0; i < 4; ++i) {
    ScreenPhone phone;
    ASSERT_TRUE(phone.load(mascotScene("chick", moods[i], 100, false)));
    const MascotGeometry g = drawnGeometry(phone.find("mascot"));
    EXPECT_EQ(g.mouthKind, MascotGeometry::MouthKind::beak) << moods[i];
    EXPECT_NEAR(g.mouthWidth, 12, 1e-9) << moods[i];
    // A box of 12 × 7 is 84 square points, so the count of more than 40 below asks for about half
    // of it in solid colour and leaves room for the shape and its softened edges.
    EXPECT_NEAR(g.mouthHeight, 7, 1e-9) << moods[i];
    EXPECT_NEAR(g.eyeHeight, eyeHeights[i], 1e-9) << moods[i];
    // The orange beak is drawn: about its 12 × 7 points of solid beak colour in the mascot's square.
    EXPECT_GT(pixelsNear(phone.grab(), QRect(100, 100, 100, 100), beak, 6), 40) << moods[i];
  }
  EXPECT_TRUE(warnings.take().isEmpty());
}

// The body colour polyline (lightest to darkest) nearest to `color`, as a per-channel distance.
int distanceToBody(const QColor& color, const QString& style) {
  const auto body = MascotAvatarStyle::from(style).bodyColors();
  // The largest distance a channel can have, so any sample can only lower it.
  int best = 255;
  for (int k = 0; k + 1 < int(body.size()); ++k) {
    // 21 samples per pair of neighbouring colours, both ends included.
    for (int step = 0; step <= 20; ++step) {
      const double t = step / 20.0;
      // Interpolates one channel from its 0–1 value and rounds to 0–255; halfway from 0 to 1 gives
      // lround(127.5) = 128.
      auto mix = [&](double a, double b) { return int(std::lround(255 * (a + (b - a) * t))); };
      // The worst channel counts, so a colour that matches in two channels but not in the third
      // stays far away.
      const int d = std::max({std::abs(color.red() - mix(body[k].red, body[k + 1].red)),
                              std::abs(color.green() - mix(body[k].green, body[k + 1].green)),
                              std::abs(color.blue() - mix(body[k].blue, body[k + 1].blue))});
      best = std::min(best, d);
    }
  }
  return best;
}

TEST(MascotViewTest, EveryBodyIsFilledWithItsGradientInBothSchemes) {
  testing::WarningCollector warnings;
  for (const bool dark : {false, true}) {
    for (const MascotAvatarStyle& style : MascotAvatarStyle::allCases()) {
      ScreenPhone phone;
      phone.ui().setColorScheme(dark ? ColorScheme::dark : ColorScheme::light);
      // Not animated, so the body stays put and the sampled pixel is the same spot for every
      // style.
      ASSERT_TRUE(phone.load(mascotScene(style.rawValue(), "calm", 100, false)));
      // Below and right of the face, inside every body outline; the body colours are opaque.
      const QColor inside = phone.grab().pixelColor(100 + 70, 100 + 70);
      // Compared with the whole gradient, so the test need not know which part of it falls on this
      // pixel; 6 levels per channel allow for drawing differences.
      EXPECT_LE(distanceToBody(inside, style.rawValue()), 6)
          << qPrintable(style.rawValue()) << (dark ? " dark " : " light ") << qPrintable(inside.name());
    }
  }
  EXPECT_TRUE(warnings.take().isEmpty());
}

TEST(MascotViewTest, TheGlowReachesBeyondTheSquareUnclipped) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  ASSERT_TRUE(phone.load(mascotScene("kitty", "calm", 100, false)));
  QQuickItem* mascot = phone.find("mascot");
  // With clip set, Qt Quick would cut the item's children off at the square and the glow with
  // them.
  EXPECT_FALSE(mascot->clip());
  const QRectF square = phone.sceneRect(mascot);
  const MascotGeometry g = drawnGeometry(mascot);
  // The glow's rectangle is relative to the mascot's square, so it is moved into scene coordinates
  // before the comparisons.
  const QRectF glow = QRectF(g.glow.x, g.glow.y, g.glow.width, g.glow.height).translated(square.topLeft());
  EXPECT_LT(glow.left(), square.left());
  EXPECT_GT(glow.bottom(), square.bottom());
  // The drawing holds the whole glow, and the glow tints the pixels just below the square.
  EXPECT_TRUE(phone.sceneRect(phone.find("mascotDrawing")).contains(glow));
  const QImage picture = phone.grab();
  const QColor background = picture.pixelColor(5, 5);
  // Two pixels under the square's lower edge, in its middle column; (5, 5) is far enough from the
  // mascot at (100, 100) to give the plain background.
  const QColor below = picture.pixelColor(int(square.center().x()), int(square.bottom()) + 2);
  EXPECT_NE(below, background);
  EXPECT_TRUE(warnings.take().isEmpty());
}

}  // namespace
}  // namespace duovella
