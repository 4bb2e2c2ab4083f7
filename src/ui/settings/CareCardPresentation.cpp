#include "ui/settings/CareCardPresentation.h"

#include "ui/kit/HealingTheme.h"
#include "ui/shell/UiContext.h"

namespace duovella {

namespace {
ColorScheme schemeOf(bool dark) { return dark ? ColorScheme::dark : ColorScheme::light; }
}  // namespace

QColor CareCardPresentation::chipText() { return UiContext::toQColor(kChipText); }
QColor CareCardPresentation::permissionButtonFill() { return UiContext::toQColor(kPermissionButtonFill); }
QColor CareCardPresentation::stressSwitchTint() { return UiContext::toQColor(kStressSwitchTint); }
QColor CareCardPresentation::batterySwitchTint() { return UiContext::toQColor(kBatterySwitchTint); }
QColor CareCardPresentation::switchKnob() { return UiContext::toQColor(Rgba::white()); }

QColor CareCardPresentation::chipFill(bool dark) {
  return UiContext::toQColor(HealingTheme::withOpacity(kSystemGreen.resolve(schemeOf(dark)), 0.14));
}

QColor CareCardPresentation::switchOffTrack(bool dark) {
  return UiContext::toQColor(kSwitchOffTrack.resolve(schemeOf(dark)));
}

}  // namespace duovella
