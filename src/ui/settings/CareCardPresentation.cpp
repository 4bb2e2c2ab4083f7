#include "ui/settings/CareCardPresentation.h"

#include "ui/kit/HealingTheme.h"
#include "ui/kit/QtColor.h"
#include "ui/shell/UiContext.h"

namespace duovella {

namespace {
ColorScheme schemeOf(bool dark) { return dark ? ColorScheme::dark : ColorScheme::light; }
}  // namespace

QColor CareCardPresentation::chipText() { return toQColor(kChipText); }
QColor CareCardPresentation::permissionButtonFill() { return toQColor(kPermissionButtonFill); }
QColor CareCardPresentation::stressSwitchTint() { return toQColor(kStressSwitchTint); }
QColor CareCardPresentation::batterySwitchTint() { return toQColor(kBatterySwitchTint); }
QColor CareCardPresentation::switchKnob() { return toQColor(Rgba::white()); }

QColor CareCardPresentation::chipFill(bool dark) {
  return toQColor(HealingTheme::withOpacity(HealingTheme::systemGreen().resolve(schemeOf(dark)), 0.14));
}

QColor CareCardPresentation::switchOffTrack(bool dark) { return toQColor(kSwitchOffTrack.resolve(schemeOf(dark))); }

}  // namespace duovella
