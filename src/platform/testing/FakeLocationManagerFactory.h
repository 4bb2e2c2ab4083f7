#pragma once
// Makes scripted location managers that start from the status and last fix the test sets.

#include <QList>
#include <QPointer>

#include "platform/LocationManagerFactory.h"
#include "platform/testing/FakeLocationManager.h"

namespace duovella {

class FakeLocationManagerFactory : public LocationManagerFactory {
 public:
  std::unique_ptr<LocationManager> create() override;

  LocationAuthorizationStatus initialStatus = LocationAuthorizationStatus::notDetermined;
  std::optional<Location> initialLocation;

  // Every manager made so far; entries turn null once their owner destroys them.
  const QList<QPointer<FakeLocationManager>>& created() const { return created_; }
  // The most recently made manager, or null.
  FakeLocationManager* last() const { return created_.isEmpty() ? nullptr : created_.last().data(); }

 private:
  QList<QPointer<FakeLocationManager>> created_;
};

}  // namespace duovella
