// The care dock as loaded QML: a tap shows the sent label, the ring and the particles, reports the
// gesture and ends 1.05 s after the last tap; reduce motion keeps only the flash.

#include <gtest/gtest.h>

#include "screen_support/ScreenPhone.h"
#include "ui/dashboard/dock/CareDockPresentation.h"
#include "ui/kit/Theme.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

// Drives a loaded CareDockCard on a simulated phone: a click starts the acknowledgement, advance()
// steps the clock through its phases, and the helpers read the outcome from item properties, the
// item tree and the scene's tapped array. Every test calls load() before it looks up a button.
// Each one finally takes the collected warnings, so a warning fails a test whose other checks
// pass.
const char* kScene = R"QML(
import QtQuick
import Duovella
Item {
    property var tapped: []
    CareDockCard {
        objectName: "dock"
        x: 18
        y: 200
        width: parent.width - 36
        themeTint: Mascot.primaryTint(Mascot.styleOf("cloud"))
        pillVerticalPad: 10
        onCareTapped: (action) => tapped = tapped.concat([action])
    }
})QML";

class CareDockScreenTest : public ::testing::Test {
 protected:
  // A failed ASSERT_TRUE returns from load() only, not from the test that called it, and it
  // compiles only in a function returning void.
  void load() { ASSERT_TRUE(phone.load(QString::fromUtf8(kScene))); }
  QQuickItem* button(const char* action) { return phone.find(QStringLiteral("careButton_") + QLatin1String(action)); }
  // Searches below one button, so part names repeated in all four buttons stay unambiguous.
  QQuickItem* part(QQuickItem* button, const char* name) { return button->findChild<QQuickItem*>(name); }
  // Items made by a Repeater are found through the item tree, not the object tree.
  static int count(QQuickItem* item, const char* name) {
    // The item itself counts too, then the recursion adds its visual children; 0 means that no
    // such item is left in the tree, not merely that it is hidden.
    int found = item->objectName() == QLatin1String(name) ? 1 : 0;
    for (QQuickItem* child : item->childItems()) found += count(child, name);
    return found;
  }
  bool flashed(QQuickItem* button) { return button->property("isFlashed").toBool(); }
  QList<CareAction::Action> tapped() {
    QList<CareAction::Action> actions;
    // The QML array arrives as a list of variants holding the gesture as an int, in tap order,
    // repeats included.
    for (const QVariant& action : phone.root()->property("tapped").toList())
      actions.append(CareAction::Action(action.toInt()));
    return actions;
  }

  // Declared before the phone, so it is constructed first and destroyed last and exists during the
  // phone's whole lifetime.
  testing::WarningCollector warnings;
  ScreenPhone phone;
};

TEST_F(CareDockScreenTest, ButtonsComeInGestureOrderAndShareTheRow) {
  load();
  const char* order[] = {"hug", "water", "charge", "goodnight"};
  // Starting below zero lets the first button sit at x = 0 and still pass the strict comparison.
  double lastX = -1;
  for (const char* action : order) {
    QQuickItem* b = button(action);
    ASSERT_TRUE(b) << action;
    EXPECT_GT(b->x(), lastX);
    // Compared with a sibling instead of a number, so the check holds for any phone width.
    EXPECT_DOUBLE_EQ(b->width(), button("hug")->width());
    lastX = b->x();
  }
  EXPECT_EQ(part(button("hug"), "careTitle")->property("text").toString(), QStringLiteral("抱抱"));
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(CareDockScreenTest, ATapAcknowledgesOnTheButtonReportsTheGestureAndEnds) {
  load();
  QQuickItem* charge = button("charge");
  phone.click(charge);
  EXPECT_EQ(tapped(), QList{CareAction::Charge});
  // The dock plays no haptic itself; the scene's handler only records the gesture.
  EXPECT_TRUE(phone.fake().haptics().events().empty());
  phone.advance(0.2);
  QQuickItem* sent = part(charge, "careSentLabel");
  EXPECT_TRUE(sent->isVisible());
  EXPECT_DOUBLE_EQ(sent->opacity(), 1);
  EXPECT_EQ(sent->property("text").toString(), QStringLiteral("已送出 ✓"));
  EXPECT_EQ(sent->property("color").value<QColor>().name(),
            CareDockPresentation().pillForeground(CareAction::Charge, false).name());
  EXPECT_EQ(charge->property("shownTitle").toString(), QStringLiteral("已送出 ✓"));
  EXPECT_EQ(count(charge, "careRipple"), 1);
  EXPECT_EQ(count(charge, "careParticle"), 3);
  EXPECT_EQ(part(charge, "careButtonBackground")->property("color").value<QColor>().name(),
            CareDockPresentation().pillBackground(CareAction::Charge, false).name());
  // The flash belongs to the tapped button and must not spread to its neighbours.
  EXPECT_FALSE(flashed(button("hug")));

  // Ring and particles are removed after 0.76 s; the flash stays until 1.05 s.
  phone.advance(0.6);
  EXPECT_EQ(count(charge, "careRipple"), 0);
  EXPECT_EQ(count(charge, "careParticle"), 0);
  EXPECT_TRUE(flashed(charge));
  // The clock reaches 0.2 + 0.6 + 0.3 = 1.1 s, past the end of the flash. The title property is
  // already back here, while the label is required to be gone only 0.3 s later, after its fade.
  phone.advance(0.3);
  EXPECT_FALSE(flashed(charge));
  EXPECT_EQ(charge->property("shownTitle").toString(), QStringLiteral("充电"));
  phone.advance(0.3);
  EXPECT_FALSE(sent->isVisible());
  EXPECT_DOUBLE_EQ(part(charge, "careTitle")->opacity(), 1);
  EXPECT_DOUBLE_EQ(part(charge, "careButtonBody")->scale(), 1);
  // HexArgb keeps the alpha in the comparison; the default name() drops it and would accept a fill
  // of the wrong opacity.
  EXPECT_EQ(part(charge, "careButtonBackground")->property("color").value<QColor>().name(QColor::HexArgb),
            phone.ui().theme()->cardSecondaryFill().name(QColor::HexArgb));
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(CareDockScreenTest, RepeatedTapsKeepTheFlashUntilAfterTheLastOne) {
  load();
  QQuickItem* hug = button("hug");
  for (int i = 0; i < 3; ++i) {
    phone.click(hug);
    EXPECT_TRUE(flashed(hug));
    // The previous ring would live for 0.76 s and only 0.3 s have passed, so a new tap has to
    // replace it, not add a second one.
    EXPECT_EQ(count(hug, "careRipple"), 1);
    phone.advance(0.3);
    EXPECT_TRUE(flashed(hug)) << i;
  }
  // 0.3 s after the third tap; the flash ends 1.05 s after it.
  phone.advance(0.7);
  // Now 1.0 s after the third tap but 1.6 s after the first, so an end timer left over from an
  // earlier tap would already have cleared the flash.
  EXPECT_TRUE(flashed(hug));
  EXPECT_DOUBLE_EQ(part(hug, "careSentLabel")->opacity(), 1);
  phone.advance(0.1);
  EXPECT_FALSE(flashed(hug));
  EXPECT_EQ(tapped(), (QList{CareAction::Hug, CareAction::Hug, CareAction::Hug}));
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(CareDockScreenTest, ReduceMotionKeepsOnlyTheFlash) {
  // Set before loading, so the items are created with the setting already on.
  phone.fake().accessibility().setReduceMotion(true);
  load();
  QQuickItem* water = button("water");
  phone.click(water);
  // Samples the scale every 0.05 s for half a second; a single long step could jump over a short
  // bounce and find the scale back at 1.
  for (int step = 0; step < 10; ++step) {
    phone.advance(0.05);
    EXPECT_DOUBLE_EQ(part(water, "careButtonBody")->scale(), 1);
    EXPECT_DOUBLE_EQ(part(water, "careBadge")->scale(), 1);
  }
  EXPECT_EQ(count(water, "careRipple"), 0);
  EXPECT_EQ(count(water, "careParticle"), 0);
  EXPECT_TRUE(flashed(water));
  EXPECT_TRUE(part(water, "careSentLabel")->isVisible());
  EXPECT_EQ(tapped(), QList{CareAction::Water});
  // 0.5 s of sampling plus 0.6 s gives 1.1 s, so the flash keeps its usual length under reduce
  // motion.
  phone.advance(0.6);
  EXPECT_FALSE(flashed(water));
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

}  // namespace
}  // namespace duovella
