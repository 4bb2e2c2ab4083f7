/*
 * Owns a full set of simulated services and exposes each twice: through typed accessors, with
 * which a test scripts and inspects them, and through the Platform that the code under test
 * receives. Both views reach the same objects, so what a test sets on one side shows on the other.
 * The order of the data members matters, as it fixes construction and destruction.
 */
#pragma once
// One simulated phone for tests: fakes for every stand-in, preferences in a folder of its own.

#include <QTemporaryDir>
#include <memory>

#include "platform/JsonFilePreferences.h"
#include "platform/Platform.h"
#include "platform/QtHttpSessionFactory.h"
#include "platform/Accessibility.h"
#include "platform/testing/FakeDeviceBattery.h"
#include "platform/testing/RecordingPasteboard.h"
#include "platform/testing/RecordingSystemSettings.h"
#include "platform/testing/FakeGeocoder.h"
#include "platform/testing/FakeLocationManagerFactory.h"
#include "platform/testing/FakeHealthStore.h"
#include "platform/AppLifecycle.h"
#include "platform/InAppNotifications.h"
#include "platform/testing/InMemoryKeychain.h"
#include "platform/testing/ManualBackgroundTaskScheduler.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/RecordingHaptics.h"
#include "platform/testing/RecordingNotificationCenter.h"
#include "platform/testing/ScriptedRandom.h"

namespace duovella {

class FakePlatform {
 public:
  FakePlatform();
  ~FakePlatform();
  // Not copyable, because platform_ holds raw pointers into this object and a copy's pointers
  // would still lead to the original's fakes.
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  Platform& platform() { return platform_; }
  // Lets a test pass the phone itself wherever a Platform& is expected.
  operator Platform&() { return platform_; }

  ManualClock& clock() { return *clock_; }
  // The reference is good until relaunchPreferences(), which replaces the object; fetch it again
  // afterwards.
  JsonFilePreferences& preferences() { return *preferences_; }
  InMemoryKeychain& keychain() { return keychain_; }
  ScriptedRandom& random() { return random_; }
  // Real HTTP sessions timed by this phone's manual clock; tests point them at loopback servers.
  QtHttpSessionFactory& http() { return *http_; }
  RecordingHaptics& haptics() { return haptics_; }
  RecordingNotificationCenter& notifications() { return notifications_; }
  ManualBackgroundTaskScheduler& backgroundTasks() { return backgroundTasks_; }
  InAppNotifications& inAppNotifications() { return inAppNotifications_; }
  AppLifecycle& lifecycle() { return lifecycle_; }
  FakeDeviceBattery& battery() { return battery_; }
  FakeLocationManagerFactory& location() { return location_; }
  FakeGeocoder& geocoder() { return geocoder_; }
  FakeHealthStore& health() { return health_; }
  Accessibility& accessibility() { return accessibility_; }
  RecordingPasteboard& pasteboard() { return pasteboard_; }
  RecordingSystemSettings& systemSettings() { return systemSettings_; }
  QString folder() const { return folder_.path(); }

  // Reopens the preferences file, as a new launch of the app would.
  void relaunchPreferences();

 private:
  // Declared first so that it exists when the constructor builds the preferences path from it, and
  // is destroyed last, after the preferences. QTemporaryDir deletes the folder at that point.
  QTemporaryDir folder_;
  // Must stay above http_: members are destroyed in reverse order, so the sessions' factory goes
  // before the clock it refers to.
  std::unique_ptr<ManualClock> clock_;
  std::unique_ptr<QtHttpSessionFactory> http_;
  std::unique_ptr<JsonFilePreferences> preferences_;
  InMemoryKeychain keychain_;
  ScriptedRandom random_;
  RecordingHaptics haptics_;
  RecordingNotificationCenter notifications_;
  ManualBackgroundTaskScheduler backgroundTasks_;
  InAppNotifications inAppNotifications_;
  AppLifecycle lifecycle_;
  FakeDeviceBattery battery_;
  FakeLocationManagerFactory location_;
  FakeGeocoder geocoder_;
  FakeHealthStore health_;
  Accessibility accessibility_;
  RecordingPasteboard pasteboard_;
  RecordingSystemSettings systemSettings_;
  // Holds plain pointers to the members above and is destroyed before them.
  Platform platform_;
};

}  // namespace duovella
