#pragma once
// The device's position service for one client: authorisation, single fixes and running updates,
// the last fix, and signals in place of delegate callbacks. All on the main thread.

#include <QList>
#include <QObject>
#include <optional>

#include "platform/Location.h"
#include "platform/LocationAuthorizationStatus.h"

namespace duovella {

class LocationManager : public QObject {
  Q_OBJECT
 public:
  static constexpr double kAccuracyKilometer = 1000;

  using QObject::QObject;
  ~LocationManager() override = default;

  virtual LocationAuthorizationStatus authorizationStatus() const = 0;
  // Asks for use while the app is in use; the answer arrives as authorizationChanged.
  virtual void requestWhenInUseAuthorization() = 0;

  // In metres.
  virtual double desiredAccuracy() const = 0;
  virtual void setDesiredAccuracy(double metres) = 0;

  virtual void startUpdatingLocation() = 0;
  virtual void stopUpdatingLocation() = 0;
  // One fix, then updates stop by themselves.
  virtual void requestLocation() = 0;

  // The most recent fix this manager received, possibly old.
  virtual std::optional<Location> location() const = 0;

 Q_SIGNALS:
  void authorizationChanged();
  // Oldest first; never empty.
  void locationsUpdated(const QList<duovella::Location>& locations);
  void failedWithError(const QString& description);
};

}  // namespace duovella
