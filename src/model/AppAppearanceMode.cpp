/*
 * Converts the appearance choice to and from its text, matching a stored text by comparing it with
 * the raw value of each case.
 */
#include "model/AppAppearanceMode.h"

namespace duovella {

QList<AppAppearanceMode> AppAppearanceMode::allCases() { return {system, light, dark}; }

QString AppAppearanceMode::rawValue() const {
  switch (value_) {
    case Value::system:
      return QStringLiteral("跟随系统");
    case Value::light:
      return QStringLiteral("白昼粉彩");
    case Value::dark:
      return QStringLiteral("深夜星空");
  }
  // Reached only if value_ holds a number outside the enum, for instance through a cast.
  return QStringLiteral("跟随系统");
}

std::optional<AppAppearanceMode> AppAppearanceMode::fromRawValue(const QString& raw) {
  for (AppAppearanceMode mode : allCases()) {
    if (mode.rawValue() == raw) return mode;
  }
  return std::nullopt;
}

AppAppearanceMode AppAppearanceMode::fromStoredValue(const std::optional<QString>& stored) {
  if (!stored) return system;
  return fromRawValue(*stored).value_or(system);
}

}  // namespace duovella
