#pragma once
// The phone platform as the app sees it: one of each stand-in. The composition root builds the
// real one (LinuxPlatform); tests build FakePlatforms, one per simulated phone. Members are not
// owned here; an entry stays null until its stand-in exists on that platform.

namespace duovella {

class Clock;
class Preferences;
class Keychain;
class RandomSource;
class HttpSessionFactory;
class HealthStore;
class DeviceBattery;
class LocationManagerFactory;
class Geocoder;
class NotificationCenter;
class BackgroundTaskScheduler;
class InAppNotifications;
class AppLifecycle;
class Haptics;
class Accessibility;
class Pasteboard;
class SystemSettings;

struct Platform {
  Clock* clock = nullptr;
  Preferences* preferences = nullptr;
  Keychain* keychain = nullptr;
  RandomSource* random = nullptr;
  HttpSessionFactory* http = nullptr;
  HealthStore* health = nullptr;
  DeviceBattery* battery = nullptr;
  LocationManagerFactory* location = nullptr;
  Geocoder* geocoder = nullptr;
  NotificationCenter* notifications = nullptr;
  BackgroundTaskScheduler* backgroundTasks = nullptr;
  InAppNotifications* inAppNotifications = nullptr;
  AppLifecycle* lifecycle = nullptr;
  Haptics* haptics = nullptr;
  Accessibility* accessibility = nullptr;
  Pasteboard* pasteboard = nullptr;
  SystemSettings* systemSettings = nullptr;
};

}  // namespace duovella
