// The mascot view through its loaded QML items: measures in points at small sizes, the chick's
// beak, and the float following `animated`, reduce motion and the scene phase.

#include <gtest/gtest.h>

#include "screen_support/ScreenPhone.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

QString mascotScene(const QString& style, const QString& mood, double size, bool animated) {
  return QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    MascotCharacterView { objectName: "mascot"; x: 100; y: 100; style: "%1"; mood: "%2"; size: %3; animated: %4 }
})QML")
      .arg(style, mood, QString::number(size), animated ? QStringLiteral("true") : QStringLiteral("false"));
}

TEST(MascotViewTest, FloatFollowsMotionAndRestartsFromTheLowEnd) {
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
  EXPECT_LT(midway, 2.0);
  EXPECT_GT(midway, -2.0);
  phone.advance(1.2);
  EXPECT_NEAR(mascot->property("floatOffset").toDouble(), -2.8, 0.05);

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

}  // namespace
}  // namespace duovella
