/*
 * Supplies fixed pairs of light and dark colours, and combines them with a caller's tint or a
 * mascot style's colours into the card recipe and the aurora glows. It keeps no state, so the
 * functions can be called in any order. Both recipes are made for one scheme, so a caller has to
 * ask again when the scheme changes.
 */
#include "ui/kit/HealingTheme.h"

namespace duovella::HealingTheme {

namespace {
constexpr Rgba white(double alpha) { return Rgba{1, 1, 1, alpha}; }
}  // namespace

DynamicColor inkPrimary() { return {{0.16, 0.17, 0.25, 1}, {0.96, 0.96, 0.99, 1}}; }
DynamicColor inkSecondary() { return {{0.40, 0.42, 0.52, 1}, {0.72, 0.75, 0.86, 1}}; }
DynamicColor inkMuted() { return {{0.56, 0.58, 0.67, 1}, {0.52, 0.55, 0.68, 1}}; }
DynamicColor canvasBase() { return {{0.97, 0.97, 0.99, 1}, {0.07, 0.08, 0.14, 1}}; }
DynamicColor cardFill() { return {white(0.84), {0.13, 0.15, 0.24, 0.88}}; }
DynamicColor cardSecondaryFill() { return {white(0.72), {0.18, 0.20, 0.31, 0.86}}; }
DynamicColor settingsCardFill() { return {white(0.92), {0.14, 0.16, 0.25, 0.94}}; }
DynamicColor inputFieldFill() { return {{0.96, 0.96, 0.99, 1}, {0.20, 0.22, 0.34, 1}}; }

DynamicColor systemGreen() { return {{0.204, 0.780, 0.349, 1}, {0.188, 0.820, 0.345, 1}}; }
DynamicColor systemOrange() { return {{1.0, 0.584, 0.0, 1}, {1.0, 0.624, 0.039, 1}}; }
DynamicColor systemRed() { return {{1.0, 0.231, 0.188, 1}, {1.0, 0.271, 0.227, 1}}; }
DynamicColor systemBlue() { return {{0.0, 0.478, 1.0, 1}, {0.039, 0.518, 1.0, 1}}; }

GlassCardRecipe glassCard(const Rgba& tint, ColorScheme scheme) {
  const bool dark = scheme == ColorScheme::dark;
  const Rgba fill = cardFill().resolve(scheme);
  GlassCardRecipe recipe;
  // The tint's own alpha is multiplied in: at alpha 0.5 the light middle stop gets 0.045, and a
  // transparent tint leaves it clear.
  recipe.bodyStops = {fill, withOpacity(tint, dark ? 0.14 : 0.09), fill};
  recipe.shadowColor = Rgba{0, 0, 0, dark ? 0.28 : 0.05};
  recipe.rimStops = dark ? std::array<Rgba, 3>{white(0.22), white(0.06), white(0.14)}
                         : std::array<Rgba, 3>{white(0.95), white(0.45), white(0.72)};
  return recipe;
}

std::array<AuroraGlow, 3> auroraGlows(MascotAvatarStyle style, ColorScheme scheme) {
  const auto aurora = style.auroraColors();
  const Rgba tint = style.primaryTint();
  const bool dark = scheme == ColorScheme::dark;
  // Only the colours may depend on style or scheme, because AuroraCanvas::paint() takes the
  // centres and radii from one fixed style and scheme. The numbers after each colour are the
  // centre's x and y, then the inner and outer radius.
  return {
      AuroraGlow{dark ? withOpacity(tint, 0.26) : withOpacity(aurora[0], 0.65), 0, 0, 10, 390},
      AuroraGlow{withOpacity(aurora[1], dark ? 0.18 : 0.58), 1, 0.5, 10, 360},
      AuroraGlow{dark ? withOpacity(tint, 0.18) : withOpacity(aurora[2], 0.55), 0, 1, 10, 380},
  };
}

}  // namespace duovella::HealingTheme
