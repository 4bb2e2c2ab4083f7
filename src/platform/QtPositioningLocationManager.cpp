/*
 * Adapts a Qt position source to the LocationManager interface, including the case where the
 * source arrives after clients have begun to use the manager. Two flags record what the client
 * wants, running updates or a single fix, and are kept while the source is awaited so that
 * attachSource() can act on them. Authorisation is tracked here: requests are refused unless it is
 * granted, and an access error from the source withdraws it. Fixes and errors from the source come
 * back as signals.
 */
#include "platform/QtPositioningLocationManager.h"

#include <QDateTime>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <cmath>

namespace duovella {

QtPositioningLocationManager::QtPositioningLocationManager(QGeoPositionInfoSource* source, QObject* parent)
    : LocationManager(parent),
      status_(source ? LocationAuthorizationStatus::notDetermined : LocationAuthorizationStatus::restricted) {
  adopt(source);
}

QtPositioningLocationManager::QtPositioningLocationManager(SourceLater, QObject* parent)
    : LocationManager(parent), waitingForSource_(true), status_(LocationAuthorizationStatus::notDetermined) {}

void QtPositioningLocationManager::adopt(QGeoPositionInfoSource* source) {
  source_ = source;
  if (!source) return;
  source->setParent(this);
  connect(source, &QGeoPositionInfoSource::positionUpdated, this, &QtPositioningLocationManager::onPosition);
  connect(source, &QGeoPositionInfoSource::errorOccurred, this,
          [this](QGeoPositionInfoSource::Error error) { onError(int(error)); });
}

void QtPositioningLocationManager::attachSource(QGeoPositionInfoSource* source) {
  // Only the first attach on a manager built with SourceLater counts. A surplus source is deleted,
  // since this call takes ownership of what it is given.
  if (!waitingForSource_) {
    delete source;
    return;
  }
  waitingForSource_ = false;
  adopt(source);
  if (!source) {
    // Read before the flags are cleared. The status signal goes out at once and the failure on a
    // later turn, so clients learn of the restriction first.
    const bool asked = updating_ || singleFix_;
    updating_ = false;
    singleFix_ = false;
    setStatus(LocationAuthorizationStatus::restricted);
    if (asked) failLater(QStringLiteral("location access denied"));
    return;
  }
  // An accuracy set while there was no source was only stored, so it is applied before updates
  // start.
  setDesiredAccuracy(desiredAccuracy_);
  if (!authorized()) return;
  if (updating_) source_->startUpdates();
  if (singleFix_) source_->requestUpdate();
}

QtPositioningLocationManager::~QtPositioningLocationManager() = default;

bool QtPositioningLocationManager::authorized() const {
  return status_ == LocationAuthorizationStatus::authorizedWhenInUse ||
         status_ == LocationAuthorizationStatus::authorizedAlways;
}

void QtPositioningLocationManager::requestWhenInUseAuthorization() {
  if (status_ != LocationAuthorizationStatus::notDetermined) return;
  // Answer on a later turn, as a prompt would.
  QMetaObject::invokeMethod(
      this, [this] { setStatus(LocationAuthorizationStatus::authorizedWhenInUse); }, Qt::QueuedConnection);
}

void QtPositioningLocationManager::setDesiredAccuracy(double metres) {
  desiredAccuracy_ = metres;
  if (!source_) return;
  // A kilometre or coarser is met by network positioning alone, which spares satellite power.
  source_->setPreferredPositioningMethods(metres >= kAccuracyKilometer
                                              ? QGeoPositionInfoSource::NonSatellitePositioningMethods
                                              : QGeoPositionInfoSource::AllPositioningMethods);
}

void QtPositioningLocationManager::startUpdatingLocation() {
  // Waiting for a source counts as having one: the wish is recorded and attachSource() carries it
  // out.
  if ((!source_ && !waitingForSource_) || !authorized()) {
    failLater(QStringLiteral("location access denied"));
    return;
  }
  updating_ = true;
  if (source_) source_->startUpdates();
}

void QtPositioningLocationManager::stopUpdatingLocation() {
  updating_ = false;
  singleFix_ = false;
  if (source_) source_->stopUpdates();
}

void QtPositioningLocationManager::requestLocation() {
  if ((!source_ && !waitingForSource_) || !authorized()) {
    failLater(QStringLiteral("location access denied"));
    return;
  }
  singleFix_ = true;
  if (source_) source_->requestUpdate();
}

std::optional<Location> QtPositioningLocationManager::fromPositionInfo(const QGeoPositionInfo& info) {
  if (!info.isValid() || !info.coordinate().isValid()) return std::nullopt;
  Location fix;
  fix.latitude = info.coordinate().latitude();
  fix.longitude = info.coordinate().longitude();
  const double accuracy = info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)
                              ? info.attribute(QGeoPositionInfo::HorizontalAccuracy)
                              : -1.0;
  // A missing or non-finite accuracy becomes -1, the mark of an invalid radius, yet the fix itself
  // is still returned.
  fix.horizontalAccuracy = std::isfinite(accuracy) ? accuracy : -1.0;
  const QDateTime taken = info.timestamp().isValid() ? info.timestamp() : QDateTime::currentDateTimeUtc();
  fix.timestamp = Instant::fromDateTime(taken);
  return fix;
}

std::optional<Location> QtPositioningLocationManager::location() const {
  // Until a fix has been received, the source's last known position stands in, but only for an
  // authorised client. A received fix is returned even after access is denied.
  if (last_ || !source_ || !authorized()) return last_;
  return fromPositionInfo(source_->lastKnownPosition());
}

void QtPositioningLocationManager::onPosition(const QGeoPositionInfo& info) {
  // Positions nobody has asked for are dropped, such as one arriving after stopUpdatingLocation().
  // An invalid position leaves a single request open for the next one.
  if (!updating_ && !singleFix_) return;
  const std::optional<Location> fix = fromPositionInfo(info);
  if (!fix) return;
  singleFix_ = false;
  last_ = fix;
  Q_EMIT locationsUpdated({*fix});
}

void QtPositioningLocationManager::onError(int error) {
  switch (QGeoPositionInfoSource::Error(error)) {
    case QGeoPositionInfoSource::NoError:
      return;
    case QGeoPositionInfoSource::AccessError:
      // Flags and status change before failedWithError goes out, so a handler that asks again at
      // once is refused.
      updating_ = false;
      singleFix_ = false;
      setStatus(LocationAuthorizationStatus::denied);
      Q_EMIT failedWithError(QStringLiteral("location access denied"));
      return;
    case QGeoPositionInfoSource::ClosedError:
      Q_EMIT failedWithError(QStringLiteral("position source closed"));
      return;
    case QGeoPositionInfoSource::UpdateTimeoutError:
      // A timeout ends the single request; running updates stay wanted.
      singleFix_ = false;
      Q_EMIT failedWithError(QStringLiteral("location unknown"));
      return;
    case QGeoPositionInfoSource::UnknownSourceError:
      Q_EMIT failedWithError(QStringLiteral("position source failed"));
      return;
  }
}

void QtPositioningLocationManager::setStatus(LocationAuthorizationStatus status) {
  if (status == status_) return;
  status_ = status;
  Q_EMIT authorizationChanged();
}

// Queued, so the caller gets the failure after its own call has returned; Qt discards it if this
// manager is destroyed first.
void QtPositioningLocationManager::failLater(const QString& description) {
  QMetaObject::invokeMethod(
      this, [this, description] { Q_EMIT failedWithError(description); }, Qt::QueuedConnection);
}

}  // namespace duovella
