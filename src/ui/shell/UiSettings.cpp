/*
 * Reads both preferences from the store at each call and keeps no copy, so a setter has to fetch
 * the old value before it writes in order to detect a change.
 */
#include "ui/shell/UiSettings.h"

#include "model/AppAppearanceMode.h"
#include "platform/Preferences.h"

namespace duovella {

UiSettings::UiSettings(Preferences& preferences, QObject* parent) : QObject(parent), preferences_(preferences) {}

QString UiSettings::appearanceRaw() const {
  return preferences_.string(AppAppearanceMode::kPreferenceKey).value_or(AppAppearanceMode::system.rawValue());
}

void UiSettings::setAppearanceRaw(const QString& raw) {
  const QString before = appearanceRaw();
  preferences_.setString(AppAppearanceMode::kPreferenceKey, raw);
  // `before` includes the default, so storing that default where nothing was stored emits no
  // signal.
  if (raw != before) Q_EMIT appearanceRawChanged();
}

bool UiSettings::hasCompletedInitialSetup() const { return preferences_.boolean(kSetupKey).value_or(false); }

void UiSettings::setHasCompletedInitialSetup(bool value) {
  const bool before = hasCompletedInitialSetup();
  preferences_.setBoolean(kSetupKey, value);
  if (value != before) Q_EMIT hasCompletedInitialSetupChanged();
}

}  // namespace duovella
