#pragma once
// A scripted battery for tests: the test sets the level and state; each change signals as the
// real one does.

#include "platform/DeviceBattery.h"

namespace duovella {

class FakeDeviceBattery : public DeviceBattery {
  Q_OBJECT
 public:
  using DeviceBattery::DeviceBattery;

  bool isMonitoringEnabled() const override { return monitoring_; }
  void setMonitoringEnabled(bool enabled) override;
  // Reads -1 while monitoring is off, like the real battery.
  float level() const override { return monitoring_ ? level_ : -1.0f; }
  State state() const override { return monitoring_ ? state_ : State::Unknown; }

  // Each setter signals even when the value stays the same, as a platform notification may.
  void setLevel(float level);
  void setState(State state);
  float scriptedLevel() const { return level_; }

 private:
  bool monitoring_ = false;
  float level_ = -1.0f;
  State state_ = State::Unknown;
};

}  // namespace duovella
