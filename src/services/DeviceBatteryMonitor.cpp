#include "services/DeviceBatteryMonitor.h"

#include <cmath>

#include "platform/DeviceBattery.h"
#include "platform/Platform.h"

namespace duovella {

DeviceBatteryMonitor::DeviceBatteryMonitor(Platform& platform, QObject* parent)
    : QObject(parent), battery_(platform.battery) {
  if (battery_) battery_->setMonitoringEnabled(true);
  refresh();
  if (battery_) {
    // Queued: a battery change refreshes on a later turn of the main loop, and not at all once
    // the monitor is gone.
    connect(battery_, &DeviceBattery::levelChanged, this, &DeviceBatteryMonitor::refresh, Qt::QueuedConnection);
    connect(battery_, &DeviceBattery::stateChanged, this, &DeviceBatteryMonitor::refresh, Qt::QueuedConnection);
  }
}

void DeviceBatteryMonitor::refresh() {
  const float level = battery_ ? battery_->level() : -1.0f;
  const bool known = level >= 0;
  const DeviceBattery::State state = known ? battery_->state() : DeviceBattery::State::Unknown;
  // Single precision on purpose: 0.005 reads 1 %, as the platform's own arithmetic gives.
  const float percent = level * 100.0f;
  // Assigned one after the other, each announced at once, so an observer of the first sees the
  // others still at their previous values.
  batteryPercent_ = known ? qint64(std::lroundf(percent)) : kPlaceholderPercent;
  Q_EMIT batteryPercentChanged();
  isCharging_ = known && (state == DeviceBattery::State::Charging || state == DeviceBattery::State::Full);
  Q_EMIT isChargingChanged();
  isRealBatteryAvailable_ = known;
  Q_EMIT isRealBatteryAvailableChanged();
}

}  // namespace duovella
