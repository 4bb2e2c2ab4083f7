// Theme colours, the glass card recipe and the aurora glows in light and dark.

#include <gtest/gtest.h>

#include "ui/kit/HealingTheme.h"

namespace duovella {
namespace {

// Pins the theme's numbers as literals, so a changed shade or opacity fails here by name. The
// first test covers the base colours as light and dark pairs; the other two build on them,
// checking how a style's tint and aurora colours are mixed into the glass card and the background
// glows for a given scheme. The tests share no state and need no scene, as the theme functions are
// called directly.
TEST(HealingThemeTest, EveryColourHasItsLightAndDarkValue) {
  struct Case {
    const char* name;
    DynamicColor color;
    Rgba light;
    Rgba dark;
  };
  const Case cases[] = {
      {"inkPrimary", HealingTheme::inkPrimary(), {0.16, 0.17, 0.25, 1}, {0.96, 0.96, 0.99, 1}},
      {"inkSecondary", HealingTheme::inkSecondary(), {0.40, 0.42, 0.52, 1}, {0.72, 0.75, 0.86, 1}},
      {"inkMuted", HealingTheme::inkMuted(), {0.56, 0.58, 0.67, 1}, {0.52, 0.55, 0.68, 1}},
      {"canvasBase", HealingTheme::canvasBase(), {0.97, 0.97, 0.99, 1}, {0.07, 0.08, 0.14, 1}},
      {"cardFill", HealingTheme::cardFill(), {1, 1, 1, 0.84}, {0.13, 0.15, 0.24, 0.88}},
      {"cardSecondaryFill", HealingTheme::cardSecondaryFill(), {1, 1, 1, 0.72}, {0.18, 0.20, 0.31, 0.86}},
      {"settingsCardFill", HealingTheme::settingsCardFill(), {1, 1, 1, 0.92}, {0.14, 0.16, 0.25, 0.94}},
      {"inputFieldFill", HealingTheme::inputFieldFill(), {0.96, 0.96, 0.99, 1}, {0.20, 0.22, 0.34, 1}},
  };
  for (const Case& c : cases) {
    // The name is printed on failure, since the loop gives the same source position for each
    // colour.
    EXPECT_EQ(c.color.resolve(ColorScheme::light), c.light) << c.name;
    EXPECT_EQ(c.color.resolve(ColorScheme::dark), c.dark) << c.name;
    // A scheme that is not dark (the platform's unspecified one included) draws the light value.
    EXPECT_EQ(c.color.resolve(ColorScheme{}), c.light) << c.name;
  }
}

TEST(HealingThemeTest, GlassCardTintsItsMiddleStopAndDarkensItsShadowAtNight) {
  // One style's tint is enough here, because the card takes the tint as an argument.
  const Rgba tint = MascotAvatarStyle::bunny.primaryTint();
  const auto light = HealingTheme::glassCard(tint, ColorScheme::light);
  // The outer stops keep the plain card fill with its own opacity of 0.84; the tint shows in the
  // middle stop alone.
  EXPECT_EQ(light.bodyStops[0], HealingTheme::cardFill().light);
  EXPECT_EQ(light.bodyStops[1], HealingTheme::withOpacity(tint, 0.09));
  EXPECT_EQ(light.bodyStops[2], HealingTheme::cardFill().light);
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
  EXPECT_EQ(light.shadowColor, (Rgba{0, 0, 0, 0.05}));
  // The rim is brightest at its first stop, faintest in the middle and partly recovers at the
  // last. The dark card keeps this order at much lower values.
  EXPECT_EQ(light.rimStops[0].alpha, 0.95);
  EXPECT_EQ(light.rimStops[1].alpha, 0.45);
  EXPECT_EQ(light.rimStops[2].alpha, 0.72);

  const auto dark = HealingTheme::glassCard(tint, ColorScheme::dark);
  EXPECT_EQ(dark.bodyStops[0], HealingTheme::cardFill().dark);
  // The tint is stronger than by day, 0.14 against 0.09, to show on the dark fill.
  EXPECT_EQ(dark.bodyStops[1], HealingTheme::withOpacity(tint, 0.14));
  EXPECT_EQ(dark.shadowColor, (Rgba{0, 0, 0, 0.28}));
  EXPECT_EQ(dark.rimStops[0].alpha, 0.22);
  EXPECT_EQ(dark.rimStops[1].alpha, 0.06);
  EXPECT_EQ(dark.rimStops[2].alpha, 0.14);
  EXPECT_EQ(dark.shadowRadius, 12);
  EXPECT_EQ(dark.shadowOffsetY, 6);
  EXPECT_EQ(dark.rimWidth, 1.1);
}

TEST(HealingThemeTest, AuroraGlowsTakeTheTintForTheOuterGlowsOnlyInTheDark) {
  // Runs over each style, so a style with its own exception to the opacities or to the tint rule
  // would fail.
  for (const auto& style : MascotAvatarStyle::allCases()) {
    const auto aurora = style.auroraColors();
    const auto light = HealingTheme::auroraGlows(style, ColorScheme::light);
    EXPECT_EQ(light[0].color, HealingTheme::withOpacity(aurora[0], 0.65));
    EXPECT_EQ(light[1].color, HealingTheme::withOpacity(aurora[1], 0.58));
    EXPECT_EQ(light[2].color, HealingTheme::withOpacity(aurora[2], 0.55));
    const auto dark = HealingTheme::auroraGlows(style, ColorScheme::dark);
    // In the dark the first and last aurora colours give way to the style's tint, while the middle
    // glow keeps its own colour and drops from 0.58 to 0.18.
    EXPECT_EQ(dark[0].color, HealingTheme::withOpacity(style.primaryTint(), 0.26));
    EXPECT_EQ(dark[1].color, HealingTheme::withOpacity(aurora[1], 0.18));
    EXPECT_EQ(dark[2].color, HealingTheme::withOpacity(style.primaryTint(), 0.18));
  }
  // Top-leading, middle of the trailing edge, bottom-leading; radii in points.
  const auto glows = HealingTheme::auroraGlows(MascotAvatarStyle::cloud, ColorScheme::light);
  // Centres are fractions of the area, not points: (1.0, 0.5) is the trailing edge at half height,
  // whatever the screen size. The radii do not scale with it.
  EXPECT_EQ((std::array{glows[0].centerX, glows[0].centerY, glows[0].outerRadius}), (std::array{0.0, 0.0, 390.0}));
  EXPECT_EQ((std::array{glows[1].centerX, glows[1].centerY, glows[1].outerRadius}), (std::array{1.0, 0.5, 360.0}));
  EXPECT_EQ((std::array{glows[2].centerX, glows[2].centerY, glows[2].outerRadius}), (std::array{0.0, 1.0, 380.0}));
  for (const auto& glow : glows) EXPECT_EQ(glow.innerRadius, 10);
}

}  // namespace
}  // namespace duovella
