#pragma once
// Opens the device's settings where the user grants the app its location access.

namespace duovella {

class SystemSettings {
 public:
  virtual ~SystemSettings() = default;
  virtual void openLocationSettings() = 0;
};

}  // namespace duovella
