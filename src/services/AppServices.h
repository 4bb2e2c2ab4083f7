#pragma once
// The app's shared services of one Platform (one simulated or real phone): owned by the
// composition root or a test fixture, handed to whatever needs them.

#include <QString>
#include <memory>

#include "services/CoupleSyncBackendFactory.h"

namespace duovella {

class CareNotificationService;
class DualCityWeatherService;
class HealthKitService;
struct Platform;

class AppServices {
 public:
  explicit AppServices(Platform& platform);
  // Forecasts from `forecastBaseUrl` instead of the build setting (tests pass a loopback server).
  AppServices(Platform& platform, QString forecastBaseUrl);
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  Platform& platform() const { return platform_; }
  HealthKitService& health();
  DualCityWeatherService& weather();
  CareNotificationService& careNotifications();

  // How a background pass or a notification reply builds its fresh backend client; by default the
  // app's backend. Also given to the care-notification service for its replies.
  void setCoupleSyncBackendFactory(CoupleSyncBackendFactory factory);
  const CoupleSyncBackendFactory& coupleSyncBackendFactory() const { return backendFactory_; }

 private:
  friend class BackgroundSyncCoordinator;

  Platform& platform_;
  CoupleSyncBackendFactory backendFactory_;
  std::unique_ptr<CareNotificationService> careNotifications_;
  std::unique_ptr<HealthKitService> health_;
  std::unique_ptr<DualCityWeatherService> weather_;
  // Per process: the background-refresh handler has been registered.
  bool backgroundSyncRegistered_ = false;
  // Lets work that outlives these services notice that they are gone.
  std::shared_ptr<AppServices*> lifetime_;
};

}  // namespace duovella
