#pragma once
// The position service on Linux through Qt Positioning (geoclue2 on a desktop).
//
// A desktop has no per-app prompt ahead of use: the status is "not determined" until the app asks,
// then "authorised when in use" (the desktop's location agent may still refuse when updates start,
// which turns it into "denied"). Without any position source it is "restricted".

#include <QPointer>

#include "platform/LocationManager.h"

class QGeoPositionInfo;
class QGeoPositionInfoSource;

namespace duovella {

class QtPositioningLocationManager : public LocationManager {
  Q_OBJECT
 public:
  // Uses `source` (may be null, meaning none); the manager takes ownership.
  explicit QtPositioningLocationManager(QGeoPositionInfoSource* source, QObject* parent = nullptr);
  // A manager whose source comes later, through attachSource(): until then it acts as if a source
  // existed, and updates asked for wait for it.
  struct SourceLater {};
  explicit QtPositioningLocationManager(SourceLater, QObject* parent = nullptr);
  ~QtPositioningLocationManager() override;

  // The source of a manager made with SourceLater (null: there is none, the status becomes
  // restricted). Updates asked for meanwhile start now.
  void attachSource(QGeoPositionInfoSource* source);

  LocationAuthorizationStatus authorizationStatus() const override { return status_; }
  void requestWhenInUseAuthorization() override;
  double desiredAccuracy() const override { return desiredAccuracy_; }
  void setDesiredAccuracy(double metres) override;
  void startUpdatingLocation() override;
  void stopUpdatingLocation() override;
  void requestLocation() override;
  // This manager's latest fix, else the source's own last known one once authorised.
  std::optional<Location> location() const override;

 private:
  bool authorized() const;
  void adopt(QGeoPositionInfoSource* source);
  static std::optional<Location> fromPositionInfo(const QGeoPositionInfo& info);
  void onPosition(const QGeoPositionInfo& info);
  void onError(int error);
  void setStatus(LocationAuthorizationStatus status);
  void failLater(const QString& description);

  QPointer<QGeoPositionInfoSource> source_;
  bool waitingForSource_ = false;
  LocationAuthorizationStatus status_;
  double desiredAccuracy_ = 0;
  bool updating_ = false;
  bool singleFix_ = false;
  std::optional<Location> last_;
};

}  // namespace duovella
