/*
 * Setters signal even while monitoring is off; switching monitoring changes what the getters
 * return without a signal.
 */
#include "platform/testing/FakeDeviceBattery.h"

namespace duovella {

void FakeDeviceBattery::setMonitoringEnabled(bool enabled) { monitoring_ = enabled; }

void FakeDeviceBattery::setLevel(float level) {
  level_ = level;
  Q_EMIT levelChanged();
}

void FakeDeviceBattery::setState(State state) {
  state_ = state;
  Q_EMIT stateChanged();
}

}  // namespace duovella
