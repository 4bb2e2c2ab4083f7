#pragma once
// The app's eight adaptive colours (inks, canvas, surface fills) and the colour recipes of the
// glass card and the aurora backdrop, each with a light and a dark value.

#include <array>

#include "model/ColorScheme.h"
#include "model/DynamicColor.h"
#include "model/MascotAvatarStyle.h"
#include "model/Rgba.h"

namespace duovella::HealingTheme {

DynamicColor inkPrimary();
DynamicColor inkSecondary();
DynamicColor inkMuted();
DynamicColor canvasBase();
DynamicColor cardFill();
DynamicColor cardSecondaryFill();
DynamicColor settingsCardFill();
DynamicColor inputFieldFill();

// The platform's system colours the screens use beside the theme's own.
DynamicColor systemGreen();
DynamicColor systemOrange();
DynamicColor systemRed();
DynamicColor systemBlue();

// The glass card: body gradient stops (top-leading to bottom-trailing), shadow, rim stops.
struct GlassCardRecipe {
  std::array<Rgba, 3> bodyStops;
  Rgba shadowColor;
  double shadowRadius = 12;
  double shadowOffsetY = 6;
  std::array<Rgba, 3> rimStops;
  double rimWidth = 1.1;
  bool operator==(const GlassCardRecipe&) const = default;
};
GlassCardRecipe glassCard(const Rgba& tint, ColorScheme scheme);

// The aurora's three glows: colour, centre (fractions of the area) and outer radius in points.
struct AuroraGlow {
  Rgba color;
  double centerX = 0;
  double centerY = 0;
  double innerRadius = 10;
  double outerRadius = 0;
  bool operator==(const AuroraGlow&) const = default;
};
std::array<AuroraGlow, 3> auroraGlows(MascotAvatarStyle style, ColorScheme scheme);

// `color` with its opacity multiplied by `opacity`.
constexpr Rgba withOpacity(Rgba color, double opacity) {
  color.alpha *= opacity;
  return color;
}

}  // namespace duovella::HealingTheme
