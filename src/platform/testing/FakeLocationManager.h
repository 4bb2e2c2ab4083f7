#pragma once
// A scripted location manager for tests: records what the app asks for; the test answers the
// authorisation prompt, delivers fixes and failures.

#include <functional>

#include "platform/LocationManager.h"

namespace duovella {

class FakeLocationManager : public LocationManager {
  Q_OBJECT
 public:
  explicit FakeLocationManager(LocationAuthorizationStatus status = LocationAuthorizationStatus::notDetermined,
                               std::optional<Location> lastLocation = std::nullopt, QObject* parent = nullptr);

  LocationAuthorizationStatus authorizationStatus() const override { return status_; }
  void requestWhenInUseAuthorization() override;
  double desiredAccuracy() const override { return desiredAccuracy_; }
  void setDesiredAccuracy(double metres) override { desiredAccuracy_ = metres; }
  void startUpdatingLocation() override;
  void stopUpdatingLocation() override;
  void requestLocation() override;
  std::optional<Location> location() const override { return last_; }

  // Sets the status and signals the change, as the user's answer to the prompt would.
  void answerAuthorization(LocationAuthorizationStatus status);
  // Sets the status without signalling.
  void setAuthorizationStatus(LocationAuthorizationStatus status) { status_ = status; }
  void setLastLocation(std::optional<Location> location) { last_ = location; }
  // Makes the last entry the manager's location and signals the list (an empty list signals too,
  // as a misbehaving platform might).
  void deliver(const QList<Location>& locations);
  void fail(const QString& description = QStringLiteral("location unknown"));

  bool isUpdating() const { return updating_; }
  int authorizationRequests() const { return authorizationRequests_; }
  int startCalls() const { return startCalls_; }
  int stopCalls() const { return stopCalls_; }
  int singleFixRequests() const { return singleFixRequests_; }

  // Run inside the matching call, for platforms that answer at once.
  std::function<void()> onAuthorizationRequest;
  std::function<void()> onStartUpdating;

 private:
  LocationAuthorizationStatus status_;
  std::optional<Location> last_;
  double desiredAccuracy_ = 0;
  bool updating_ = false;
  int authorizationRequests_ = 0;
  int startCalls_ = 0;
  int stopCalls_ = 0;
  int singleFixRequests_ = 0;
};

}  // namespace duovella
