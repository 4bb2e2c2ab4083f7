/*
 * Builds the fakes and wires their addresses into one Platform, which owns none of them, so each
 * pointer must follow its object when that is replaced.
 */
#include "platform/testing/FakePlatform.h"

namespace duovella {

FakePlatform::FakePlatform()
    : clock_(std::make_unique<ManualClock>()),
      preferences_(std::make_unique<JsonFilePreferences>(folder_.filePath(QStringLiteral("preferences.json")))) {
  platform_.clock = clock_.get();
  // Created after the clock because it is given a reference to it.
  http_ = std::make_unique<QtHttpSessionFactory>(*clock_);
  platform_.http = http_.get();
  platform_.preferences = preferences_.get();
  platform_.keychain = &keychain_;
  platform_.random = &random_;
  platform_.haptics = &haptics_;
  platform_.notifications = &notifications_;
  platform_.backgroundTasks = &backgroundTasks_;
  platform_.inAppNotifications = &inAppNotifications_;
  platform_.lifecycle = &lifecycle_;
  platform_.battery = &battery_;
  platform_.location = &location_;
  platform_.geocoder = &geocoder_;
  platform_.health = &health_;
  platform_.accessibility = &accessibility_;
  platform_.pasteboard = &pasteboard_;
  platform_.systemSettings = &systemSettings_;
}

FakePlatform::~FakePlatform() = default;

void FakePlatform::relaunchPreferences() {
  const bool coalescing = preferences_->coalescing();
  // The old object is destroyed before the new one opens the same file, so two never share it.
  // References obtained earlier from preferences() dangle from here on.
  preferences_.reset();
  preferences_ = std::make_unique<JsonFilePreferences>(folder_.filePath(QStringLiteral("preferences.json")));
  preferences_->setCoalescing(coalescing);
  platform_.preferences = preferences_.get();
}

}  // namespace duovella
