#pragma once
// Reading values of the freedesktop settings portal, which wraps them in one or two variants
// depending on its version.

#include <QVariant>

namespace duovella {

// The plain value inside a portal reply or SettingChanged argument.
QVariant unwrapPortalValue(QVariant value);

}  // namespace duovella
