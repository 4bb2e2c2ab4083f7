#pragma once
// The phone battery as three observable values for the dashboard: percent (88 while unknown),
// charging, and whether the platform reports a real level. Every refresh notifies all three.

#include <QObject>
#include <QtGlobal>

namespace duovella {

struct Platform;
class DeviceBattery;

class DeviceBatteryMonitor final : public QObject {
  Q_OBJECT
  Q_PROPERTY(qint64 batteryPercent READ batteryPercent NOTIFY batteryPercentChanged)
  Q_PROPERTY(bool isCharging READ isCharging NOTIFY isChargingChanged)
  Q_PROPERTY(bool isRealBatteryAvailable READ isRealBatteryAvailable NOTIFY isRealBatteryAvailableChanged)
 public:
  static constexpr qint64 kPlaceholderPercent = 88;

  explicit DeviceBatteryMonitor(Platform& platform, QObject* parent = nullptr);

  qint64 batteryPercent() const { return batteryPercent_; }
  bool isCharging() const { return isCharging_; }
  bool isRealBatteryAvailable() const { return isRealBatteryAvailable_; }

  void refresh();

 Q_SIGNALS:
  void batteryPercentChanged();
  void isChargingChanged();
  void isRealBatteryAvailableChanged();

 private:
  DeviceBattery* battery_;
  qint64 batteryPercent_ = kPlaceholderPercent;
  bool isCharging_ = false;
  bool isRealBatteryAvailable_ = false;
};

}  // namespace duovella
