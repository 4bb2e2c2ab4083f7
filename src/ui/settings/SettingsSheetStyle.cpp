/*
 * Computes the sheet's gradient tint and column width from the arguments alone, keeping no state.
 */
#include "ui/settings/SettingsSheetStyle.h"

#include <algorithm>

#include "model/MascotAvatarStyle.h"
#include "ui/kit/HealingTheme.h"
#include "ui/kit/QtColor.h"

namespace duovella {

QColor SettingsSheetStyle::gradientTopColor(MascotStyles::Style style) {
  return toQColor(HealingTheme::withOpacity(MascotStyles::toModel(style).auroraColors()[0], kGradientTopOpacity));
}

// With a width of 320, 3 columns and spacing 10, each column gets (320 - 20) / 3 = 100. Zero
// columns must return before the division.
double SettingsSheetStyle::columnWidth(double totalWidth, int columns, double spacing, double minimum) {
  if (columns <= 0) return 0;
  return std::max(minimum, (totalWidth - spacing * (columns - 1)) / columns);
}

}  // namespace duovella
