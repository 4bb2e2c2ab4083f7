#pragma once
// The desktop Linux platform: owns the real stand-ins and exposes them as a Platform. Nothing in
// it touches a bus until startDesktopServices() (the app calls it after its first frame), except
// the desktop settings read, which decide how that frame looks.

#include <memory>

#include "platform/Platform.h"

namespace duovella {

class SecretServiceKeychain;
class SessionBus;

class LinuxPlatform {
 public:
  explicit LinuxPlatform(const SessionBus& sessionBus);
  ~LinuxPlatform();
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Platform& platform() { return platform_; }
  // The keychain, which the app starts with the items it needs.
  SecretServiceKeychain& keychain();
  // Connects the battery, the location source and the notification centre.
  void startDesktopServices();

 private:
  struct Owned;
  std::unique_ptr<Owned> owned_;
  Platform platform_;
};

}  // namespace duovella
