/*
 * Builds the services of the desktop build once, in a single heap object, and publishes most of
 * them as borrowed pointers in a Platform table. Construction wires each service to the ones it
 * depends on, and the constructor then fills the table. Battery, location and notifications get
 * their start() from a separate, later call. The pointers are valid only as long as the
 * LinuxPlatform lives.
 */
#include "platform/LinuxPlatform.h"

#include "platform/Accessibility.h"
#include "platform/AppLifecycle.h"
#include "platform/ClipboardPasteboard.h"
#include "platform/DesktopColorScheme.h"
#include "platform/DesktopMotionPreference.h"
#include "platform/DesktopSystemSettings.h"
#include "platform/ExportFileHealthStore.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "platform/InAppNotifications.h"
#include "platform/InProcessBackgroundTaskScheduler.h"
#include "platform/JsonFilePreferences.h"
#include "platform/NullHaptics.h"
#include "platform/OsmReverseGeocoder.h"
#include "platform/QtHttpSessionFactory.h"
#include "platform/QtPositioningLocationManagerFactory.h"
#include "platform/SecretServiceKeychain.h"
#include "platform/SessionBus.h"
#include "platform/SystemClock.h"
#include "platform/SystemRandom.h"
#include "platform/UPowerDeviceBattery.h"

namespace duovella {

// Members are initialised in declaration order and destroyed in reverse, so a service must stand
// below whatever its initialiser uses: http needs clock, and geocoder needs http and clock. Moving
// one up would hand it a reference to an object not yet built.
struct LinuxPlatform::Owned {
  explicit Owned(const SessionBus& bus) : sessionBus(bus) {}

  SessionBus sessionBus;
  SystemClock clock;
  QtHttpSessionFactory http{clock};
  JsonFilePreferences preferences{JsonFilePreferences::defaultPath()};
  SecretServiceKeychain keychain{clock, sessionBus.available()};
  SystemRandom random;
  NullHaptics haptics;
  AppLifecycle lifecycle{ApplicationState::inactive};
  InAppNotifications inAppNotifications;
  // The lambda captures this, which holds because Owned sits behind a unique_ptr and is not moved.
  // The connection is looked up when the connector runs, not while this member is built.
  FreedesktopNotificationCenter notifications{
      clock, &lifecycle, FreedesktopNotificationCenter::BusConnector([this] { return sessionBus.connection(); })};
  InProcessBackgroundTaskScheduler backgroundTasks{clock, lifecycle};
  UPowerDeviceBattery battery;
  QtPositioningLocationManagerFactory location;
  OsmReverseGeocoder geocoder{http, clock};
  ExportFileHealthStore health{ExportFileHealthStore::defaultPath(), clock};
  Accessibility accessibility{Accessibility::reduceMotionFromEnvironment()};
  // This member and the next get the connection at construction and share the accessibility object
  // above; neither has an entry in the Platform table.
  DesktopColorScheme colorScheme{sessionBus.connection(), accessibility};
  DesktopMotionPreference motion{sessionBus.connection(), accessibility, Accessibility::reduceMotionOverride()};
  ClipboardPasteboard pasteboard;
  DesktopSystemSettings systemSettings;
};

LinuxPlatform::LinuxPlatform(const SessionBus& sessionBus) : owned_(std::make_unique<Owned>(sessionBus)) {
  // A start changes many values before the event loop first runs: they go to disk in one write.
  owned_->preferences.setCoalescing(true);
  platform_.clock = &owned_->clock;
  platform_.http = &owned_->http;
  platform_.preferences = &owned_->preferences;
  platform_.keychain = &owned_->keychain;
  platform_.random = &owned_->random;
  platform_.haptics = &owned_->haptics;
  platform_.notifications = &owned_->notifications;
  platform_.backgroundTasks = &owned_->backgroundTasks;
  platform_.inAppNotifications = &owned_->inAppNotifications;
  platform_.lifecycle = &owned_->lifecycle;
  platform_.battery = &owned_->battery;
  platform_.location = &owned_->location;
  platform_.geocoder = &owned_->geocoder;
  platform_.health = &owned_->health;
  platform_.accessibility = &owned_->accessibility;
  platform_.pasteboard = &owned_->pasteboard;
  platform_.systemSettings = &owned_->systemSettings;
  owned_->notifications.setUninstalledIconFile(QStringLiteral(DUOVELLA_UNINSTALLED_ICON));
}

// Defaulted here because destroying the unique_ptr needs the complete Owned, which the header only
// declares.
LinuxPlatform::~LinuxPlatform() = default;

SecretServiceKeychain& LinuxPlatform::keychain() { return owned_->keychain; }

void LinuxPlatform::startDesktopServices() {
  owned_->battery.start();
  owned_->location.start();
  owned_->notifications.start();
}

}  // namespace duovella
