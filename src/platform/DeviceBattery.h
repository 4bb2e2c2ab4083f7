#pragma once
// The phone's battery as the app reads it: a monitoring switch, the level and the charging state,
// with a signal for each change.

#include <QObject>

namespace duovella {

class DeviceBattery : public QObject {
  Q_OBJECT
 public:
  enum class State { Unknown, Unplugged, Charging, Full };
  Q_ENUM(State)

  using QObject::QObject;
  ~DeviceBattery() override = default;

  virtual bool isMonitoringEnabled() const = 0;
  // Without monitoring the level reads -1 and the state Unknown.
  virtual void setMonitoringEnabled(bool enabled) = 0;

  // 0.0 to 1.0, or -1 while unknown (no battery, no power service, monitoring off).
  virtual float level() const = 0;
  virtual State state() const = 0;

 Q_SIGNALS:
  void levelChanged();
  void stateChanged();
};

}  // namespace duovella
