#pragma once
// The desktop Linux platform: owns the real stand-ins and exposes them as a Platform.

#include <memory>

#include "platform/Platform.h"

namespace duovella {

class LinuxPlatform {
 public:
  LinuxPlatform();
  ~LinuxPlatform();
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Platform& platform() { return platform_; }

 private:
  struct Owned;
  std::unique_ptr<Owned> owned_;
  Platform platform_;
};

}  // namespace duovella
