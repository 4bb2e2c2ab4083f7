// What keeps moving on a screen at rest changes only what a person can see: the mascot's float
// moves its image by whole device pixels and the activity spinner turns in steps of 15°, so the
// window is redrawn when a pixel changes rather than on every frame.

#include <gtest/gtest.h>

#include <QSet>
#include <cmath>

#include "screen_support/ScreenPhone.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

const char* const kScene = R"QML(
import QtQuick
import Duovella
Item {
    MascotCharacterView { objectName: "mascot"; x: 100; y: 100; size: 80; animated: true }
    ActivitySpinner { objectName: "spinner"; x: 20; y: 20; size: 16 }
})QML";

class AtRestMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    phone.fake().lifecycle().setApplicationState(ApplicationState::active);
    ASSERT_TRUE(phone.load(QString::fromUtf8(kScene)));
  }
  ScreenPhone phone;
};

TEST_F(AtRestMotionTest, TheFloatMovesTheImageByWholeDevicePixels) {
  QQuickItem* mascot = phone.find("mascot");
  QQuickItem* drawing = phone.find("mascotDrawing");
  ASSERT_TRUE(mascot && drawing);
  ASSERT_TRUE(mascot->property("floating").toBool());
  const double dpr = phone.window().devicePixelRatio();
  const double restY = drawing->y() - std::round(mascot->property("floatOffset").toDouble() * dpr) / dpr;
  QSet<double> heights;
  bool movedInBetween = false;
  // One swing down, 150 frames.
  for (int frame = 0; frame < 150; ++frame) {
    phone.advance(0.016);
    const double offset = mascot->property("floatOffset").toDouble();
    const double shown = drawing->y() - restY;
    EXPECT_DOUBLE_EQ(shown * dpr, std::round(shown * dpr)) << "frame " << frame;
    EXPECT_LE(std::abs(shown - offset), 0.5 / dpr + 1e-9) << "frame " << frame;
    if (offset != std::round(offset * dpr) / dpr) movedInBetween = true;
    heights.insert(shown);
  }
  EXPECT_TRUE(movedInBetween);
  // 5.6 points of travel: 6 steps at one pixel a point, not 150 positions.
  EXPECT_LE(heights.size(), qsizetype(std::ceil(5.6 * dpr) + 1));
}

TEST_F(AtRestMotionTest, TheSpinnerTurnsInStepsOf15Degrees) {
  QQuickItem* spinner = phone.find("spinner");
  ASSERT_TRUE(spinner);
  ASSERT_TRUE(spinner->property("spinning").toBool());
  QQuickItem* ring = spinner->childItems().value(0);
  ASSERT_TRUE(ring);
  QSet<double> angles;
  // One turn, 0.9 s.
  for (int frame = 0; frame < 56; ++frame) {
    phone.advance(0.016);
    const double angle = ring->rotation();
    EXPECT_DOUBLE_EQ(std::fmod(angle, 15), 0) << "frame " << frame << " at " << angle;
    angles.insert(angle);
  }
  EXPECT_EQ(angles.size(), 24);
}

}  // namespace
}  // namespace duovella
