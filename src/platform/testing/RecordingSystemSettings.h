#pragma once
// System settings for tests: counts the requests to open the location settings.

#include "platform/SystemSettings.h"

namespace duovella {

class RecordingSystemSettings : public SystemSettings {
 public:
  void openLocationSettings() override { ++locationSettingsOpened_; }
  int locationSettingsOpened() const { return locationSettingsOpened_; }

 private:
  int locationSettingsOpened_ = 0;
};

}  // namespace duovella
