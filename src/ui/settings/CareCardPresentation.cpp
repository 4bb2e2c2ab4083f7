/*
 * Converts the header's Rgba constants to QColor on each read; none depends on the colour scheme,
 * so the properties are constant and need no change signal.
 */
#include "ui/settings/CareCardPresentation.h"

#include "ui/kit/QtColor.h"

namespace duovella {

QColor CareCardPresentation::chipText() { return toQColor(kChipText); }
QColor CareCardPresentation::permissionButtonFill() { return toQColor(kPermissionButtonFill); }
QColor CareCardPresentation::stressSwitchTint() { return toQColor(kStressSwitchTint); }
QColor CareCardPresentation::batterySwitchTint() { return toQColor(kBatterySwitchTint); }
QColor CareCardPresentation::switchKnob() { return toQColor(Rgba::white()); }

}  // namespace duovella
