/*
 * Turns the app's requests into counters and a flag, and the test's answers into signals. State is
 * updated before any hook or signal runs, so code reacting to one sees the new values.
 */
#include "platform/testing/FakeLocationManager.h"

namespace duovella {

FakeLocationManager::FakeLocationManager(LocationAuthorizationStatus status, std::optional<Location> lastLocation,
                                         QObject* parent)
    : LocationManager(parent), status_(status), last_(lastLocation) {}

void FakeLocationManager::requestWhenInUseAuthorization() {
  ++authorizationRequests_;
  // The hook may call answerAuthorization() at once, so the status can change before this request
  // returns.
  if (onAuthorizationRequest) onAuthorizationRequest();
}

void FakeLocationManager::startUpdatingLocation() {
  ++startCalls_;
  updating_ = true;
  if (onStartUpdating) onStartUpdating();
}

void FakeLocationManager::stopUpdatingLocation() {
  ++stopCalls_;
  updating_ = false;
}

void FakeLocationManager::requestLocation() { ++singleFixRequests_; }

void FakeLocationManager::answerAuthorization(LocationAuthorizationStatus status) {
  status_ = status;
  Q_EMIT authorizationChanged();
}

void FakeLocationManager::deliver(const QList<Location>& locations) {
  // An empty list keeps the previous fix, since last() needs at least one entry.
  if (!locations.isEmpty()) last_ = locations.last();
  Q_EMIT locationsUpdated(locations);
}

void FakeLocationManager::fail(const QString& description) { Q_EMIT failedWithError(description); }

}  // namespace duovella
