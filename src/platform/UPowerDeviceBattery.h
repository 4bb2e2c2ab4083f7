#pragma once
// The battery on Linux: UPower's display device on the system bus, followed through its
// PropertiesChanged signal. No bus, no UPower or no battery present reads as an unknown level.

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QVariantMap>

#include "platform/DeviceBattery.h"

namespace duovella {

class UPowerDeviceBattery : public DeviceBattery {
  Q_OBJECT
 public:
  explicit UPowerDeviceBattery(QObject* parent = nullptr);
  // `bus` is the connection UPower is looked for on (tests pass a private bus).
  explicit UPowerDeviceBattery(const QDBusConnection& bus, QObject* parent = nullptr);
  ~UPowerDeviceBattery() override;

  bool isMonitoringEnabled() const override { return monitoring_; }
  void setMonitoringEnabled(bool enabled) override;
  float level() const override;
  State state() const override;

  // UPower's State property (0 unknown, 1 charging, 2 discharging, 3 empty, 4 fully charged,
  // 5 pending charge, 6 pending discharge) as the app's state.
  static State stateFromUPower(uint upowerState);

 private Q_SLOTS:
  void onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated);

 private:
  void subscribe();
  void unsubscribe();
  void readAll();
  void apply(const QVariantMap& properties);
  void setValues(bool present, double percentage, uint upowerState);

  QDBusConnection bus_;
  QDBusServiceWatcher* watcher_ = nullptr;
  bool monitoring_ = false;
  bool subscribed_ = false;
  quint64 readGeneration_ = 0;
  bool present_ = false;
  double percentage_ = -1;
  uint upowerState_ = 0;
};

}  // namespace duovella
