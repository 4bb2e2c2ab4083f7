#pragma once
// The battery on Linux: UPower's display device on the system bus, followed through its
// PropertiesChanged signal. No bus, no UPower or no battery present reads as an unknown level.
// The app's battery connects to the bus only when started (after the first frame); until then
// it reads as unknown.

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QVariantMap>
#include <functional>

#include "platform/DeviceBattery.h"

namespace duovella {

class UPowerDeviceBattery : public DeviceBattery {
  Q_OBJECT
 public:
  using BusConnector = std::function<QDBusConnection()>;

  // On the system bus, once started.
  explicit UPowerDeviceBattery(QObject* parent = nullptr);
  // On the bus `connect` opens, once started (tests pass a private bus).
  explicit UPowerDeviceBattery(BusConnector connect, QObject* parent = nullptr);
  // On `bus`, started at once.
  explicit UPowerDeviceBattery(const QDBusConnection& bus, QObject* parent = nullptr);
  ~UPowerDeviceBattery() override;

  // Connects to the bus and, when monitoring is on, reads the battery. Once; later calls do nothing.
  void start();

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

  BusConnector connect_;
  QDBusConnection bus_;
  bool started_ = false;
  QDBusServiceWatcher* watcher_ = nullptr;
  bool monitoring_ = false;
  bool subscribed_ = false;
  quint64 readGeneration_ = 0;
  bool present_ = false;
  double percentage_ = -1;
  uint upowerState_ = 0;
};

}  // namespace duovella
