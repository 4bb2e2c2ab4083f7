/*
 * Keeps a cached copy of three UPower properties and derives the level and state from it. Data
 * arrives by two routes, a full asynchronous read and change signals, and both pass through
 * apply() into setValues(). Subscribing and reading need both a started bus and monitoring, in
 * either order; whichever comes second triggers them. A generation counter shared by the reads
 * lets a reply be dropped once a newer read or a switch-off has overtaken it.
 */
#include "platform/UPowerDeviceBattery.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <algorithm>
#include <cmath>

namespace duovella {

namespace {

const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kPath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace

UPowerDeviceBattery::UPowerDeviceBattery(QObject* parent)
    : UPowerDeviceBattery([] { return QDBusConnection::systemBus(); }, parent) {}

// Nothing here opens a connection under this name, so isConnected() is false and enabling
// monitoring before start() merely sets the flag.
UPowerDeviceBattery::UPowerDeviceBattery(BusConnector connect, QObject* parent)
    : DeviceBattery(parent), connect_(std::move(connect)), bus_(QStringLiteral("duovella-upower-not-started")) {}

UPowerDeviceBattery::UPowerDeviceBattery(const QDBusConnection& bus, QObject* parent)
    : DeviceBattery(parent), bus_(bus), started_(true) {}

void UPowerDeviceBattery::start() {
  if (started_) return;
  started_ = true;
  if (connect_) bus_ = connect_();
  if (!monitoring_) return;
  subscribe();
  readAll();
}

UPowerDeviceBattery::~UPowerDeviceBattery() { unsubscribe(); }

DeviceBattery::State UPowerDeviceBattery::stateFromUPower(uint upowerState) {
  switch (upowerState) {
    case 1:  // charging
    case 5:  // pending charge: on the charger, not charging yet
      return State::Charging;
    case 4:
      return State::Full;
    case 2:
    case 3:
    case 6:
      return State::Unplugged;
    default:
      return State::Unknown;
  }
}

float UPowerDeviceBattery::level() const {
  // Written as !(x >= 0) so that NaN counts as unknown, as well as the -1 marker.
  if (!monitoring_ || !present_ || !(percentage_ >= 0)) return -1.0f;
  return float(std::min(percentage_, 100.0) / 100.0);
}

DeviceBattery::State UPowerDeviceBattery::state() const {
  if (!monitoring_ || !present_) return State::Unknown;
  return stateFromUPower(upowerState_);
}

void UPowerDeviceBattery::setMonitoringEnabled(bool enabled) {
  if (enabled == monitoring_) return;
  // The old readings are taken before the flag flips because both getters depend on it: switching
  // off at 80% must be seen as 0.8 becoming -1.
  const float oldLevel = level();
  const State oldState = state();
  monitoring_ = enabled;
  if (enabled) {
    subscribe();
    readAll();
  } else {
    unsubscribe();
    // Makes a reply still in flight stale. If read 3 is pending, the counter moves to 4 here, and
    // its reply is dropped even if monitoring is back on, with read 5, when it arrives.
    ++readGeneration_;
    present_ = false;
    percentage_ = -1;
    upowerState_ = 0;
  }
  if (level() != oldLevel) Q_EMIT levelChanged();
  if (state() != oldState) Q_EMIT stateChanged();
}

void UPowerDeviceBattery::subscribe() {
  if (subscribed_ || !bus_.isConnected()) return;
  subscribed_ = bus_.connect(kService, kPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                             SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
  if (!watcher_) {
    watcher_ = new QDBusServiceWatcher(kService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
              if (!monitoring_) return;
              // An empty owner means UPower left the bus, so the cached values no longer hold; a
              // new owner is read afresh.
              if (newOwner.isEmpty())
                setValues(false, -1, 0);
              else
                readAll();
            });
  }
}

void UPowerDeviceBattery::unsubscribe() {
  if (subscribed_)
    bus_.disconnect(kService, kPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                    SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
  subscribed_ = false;
  delete watcher_;
  watcher_ = nullptr;
}

void UPowerDeviceBattery::readAll() {
  if (!bus_.isConnected()) return;
  const quint64 generation = ++readGeneration_;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kPropertiesInterface, QStringLiteral("GetAll"));
  call << kDeviceInterface;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation]() {
    watcher->deleteLater();
    if (generation != readGeneration_ || !monitoring_) return;
    QDBusPendingReply<QVariantMap> reply = *watcher;
    if (reply.isError()) {
      setValues(false, -1, 0);
      return;
    }
    present_ = false;
    percentage_ = -1;
    upowerState_ = 0;
    apply(reply.value());
  });
}

void UPowerDeviceBattery::onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                              const QStringList& invalidated) {
  if (!monitoring_ || interfaceName != kDeviceInterface) return;
  // Invalidated names come without values, so a full read fetches everything and the partial map
  // is skipped.
  if (!invalidated.isEmpty()) {
    readAll();
    return;
  }
  apply(changed);
}

void UPowerDeviceBattery::apply(const QVariantMap& properties) {
  // Starting from the cached values lets a signal that carries only Percentage leave presence and
  // state as they were.
  bool present = present_;
  double percentage = percentage_;
  uint upowerState = upowerState_;
  // Values of the wrong D-Bus type are ignored rather than guessed at.
  if (auto it = properties.find(QStringLiteral("IsPresent")); it != properties.end() && it->typeId() == QMetaType::Bool)
    present = it->toBool();
  if (auto it = properties.find(QStringLiteral("Percentage"));
      it != properties.end() && it->typeId() == QMetaType::Double) {
    const double value = it->toDouble();
    // A reading of 104 becomes 100; NaN or infinity becomes -1, which level() reports as unknown.
    percentage = std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : -1;
  }
  if (auto it = properties.find(QStringLiteral("State")); it != properties.end() && it->typeId() == QMetaType::UInt)
    upowerState = it->toUInt();
  setValues(present, percentage, upowerState);
}

void UPowerDeviceBattery::setValues(bool present, double percentage, uint upowerState) {
  // Compares derived readings, not raw fields: going from charging (1) to pending charge (5) stays
  // Charging and emits no stateChanged. All three fields are stored before either signal, so a
  // slot reads a consistent set.
  const float oldLevel = level();
  const State oldState = state();
  present_ = present;
  percentage_ = percentage;
  upowerState_ = upowerState;
  if (level() != oldLevel) Q_EMIT levelChanged();
  if (state() != oldState) Q_EMIT stateChanged();
}

}  // namespace duovella
