#include "services/AppServices.h"

#include "services/CareNotificationService.h"
#include "services/DualCityWeatherService.h"
#include "services/HealthKitService.h"

namespace duovella {

AppServices::AppServices(Platform& platform)
    : AppServices(platform, DualCityWeatherService::defaultForecastBaseUrl()) {}

AppServices::AppServices(Platform& platform, QString forecastBaseUrl)
    : platform_(platform),
      backendFactory_(defaultCoupleSyncBackendFactory(platform)),
      // First, so that the delegate and the reply category exist before any response arrives.
      careNotifications_(std::make_unique<CareNotificationService>(platform)),
      health_(std::make_unique<HealthKitService>(platform)),
      weather_(std::make_unique<DualCityWeatherService>(platform, std::move(forecastBaseUrl))),
      lifetime_(std::make_shared<AppServices*>(this)) {}

AppServices::~AppServices() = default;

HealthKitService& AppServices::health() { return *health_; }

DualCityWeatherService& AppServices::weather() { return *weather_; }

CareNotificationService& AppServices::careNotifications() { return *careNotifications_; }

void AppServices::setCoupleSyncBackendFactory(CoupleSyncBackendFactory factory) {
  backendFactory_ = factory;
  careNotifications_->setReplyBackendFactory(std::move(factory));
}

}  // namespace duovella
