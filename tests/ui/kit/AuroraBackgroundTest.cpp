// The aurora follows a new style by a 0.32 s cross-fade of its glows, and a new colour scheme at once.

#include <gtest/gtest.h>

#include <QColor>

#include "model/MascotAvatarStyle.h"
#include "screen_support/ScreenPhone.h"
#include "ui/kit/HealingTheme.h"
#include "ui/kit/MascotStyles.h"
#include "ui/kit/QtColor.h"

namespace duovella {
namespace {

// Loads a small scene whose background takes its avatar style from the root item, then changes the
// style and the colour scheme and samples the drawn glow colours over time. The expected colours
// come straight from the theme's glow table through the helper here, so the test checks timing and
// wiring, not the palette. Time moves when the test advances it.
QColor glow(ColorScheme scheme, MascotAvatarStyle style, int index) {
  return toQColor(HealingTheme::auroraGlows(style, scheme)[index].color);
}

TEST(AuroraBackgroundTest, CrossFadesToANewStyleButSwitchesSchemesAtOnce) {
  testing::WarningCollector warnings;
  testing::ScreenPhone phone;
  ASSERT_TRUE(phone.load(QStringLiteral(R"QML(
import QtQuick
import Duovella
Item {
    property int style: Mascot.Cloud
    HealingAuroraBackground { objectName: "aurora"; anchors.fill: parent; avatarStyle: parent.style }
})QML")));
  QQuickItem* canvas = phone.find(QStringLiteral("auroraCanvas"));
  ASSERT_TRUE(canvas);
  // Indices 0, 1 and 2 read glow1, glow2 and glow3, matching the order of the theme's glow array.
  auto glowAt = [&](int index) {
    return canvas->property(index == 0 ? "glow1" : index == 1 ? "glow2" : "glow3").value<QColor>();
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(glowAt(i), glow(ColorScheme::light, MascotAvatarStyle::cloud, i));

  phone.root()->setProperty("style", int(MascotStyles::Bunny));
  phone.advance(0.16);
  // Halfway through, the first glow is neither colour.
  EXPECT_NE(glowAt(0), glow(ColorScheme::light, MascotAvatarStyle::cloud, 0));
  EXPECT_NE(glowAt(0), glow(ColorScheme::light, MascotAvatarStyle::bunny, 0));
  // 0.16 + 0.2 = 0.36 s, just past the 0.32 s fade, so the colours must now be exact.
  phone.advance(0.2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(glowAt(i), glow(ColorScheme::light, MascotAvatarStyle::bunny, i)) << i;

  phone.ui().setColorScheme(ColorScheme::dark);
  // No advance follows the scheme change, so a cross-fade here would still show light colours.
  phone.settle();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(glowAt(i), glow(ColorScheme::dark, MascotAvatarStyle::bunny, i)) << i;
  EXPECT_EQ(canvas->property("canvas").value<QColor>(), toQColor(HealingTheme::canvasBase().dark));
  const QStringList seen = warnings.take();
  EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace duovella
