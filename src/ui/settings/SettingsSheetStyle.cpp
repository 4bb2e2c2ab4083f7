#include "ui/settings/SettingsSheetStyle.h"

#include <algorithm>

#include "model/MascotAvatarStyle.h"
#include "ui/kit/HealingTheme.h"
#include "ui/shell/UiContext.h"

namespace duovella {

namespace {
ColorScheme schemeOf(bool dark) { return dark ? ColorScheme::dark : ColorScheme::light; }
}  // namespace

QColor SettingsSheetStyle::gradientTopColor(const QString& style) {
  return UiContext::toQColor(
      HealingTheme::withOpacity(MascotAvatarStyle::from(style).auroraColors()[0], kGradientTopOpacity));
}

QColor SettingsSheetStyle::systemRed(bool dark) { return UiContext::toQColor(kSystemRed.resolve(schemeOf(dark))); }

QColor SettingsSheetStyle::toolbarAccent(bool dark) { return UiContext::toQColor(kSystemBlue.resolve(schemeOf(dark))); }

double SettingsSheetStyle::columnWidth(double totalWidth, int columns, double spacing, double minimum) {
  if (columns <= 0) return 0;
  return std::max(minimum, (totalWidth - spacing * (columns - 1)) / columns);
}

}  // namespace duovella
