#pragma once
// The two-city weather source: the own city from the device's location, named by reverse
// geocoding in Chinese, and the current conditions of any city from the forecast service. One per
// Platform. Nothing here fails: without permission, a fix or an answer the caller gets an absent
// weather or its input back.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "model/CityWeatherSnapshot.h"
#include "platform/Location.h"
#include "platform/LocationAuthorizationStatus.h"
#include "services/MyCityWeatherResult.h"
#include "services/PendingAnswer.h"

namespace duovella {

struct Platform;
class HttpSession;
class LocationManager;

class DualCityWeatherService final : public QObject {
  Q_OBJECT
 public:
  static constexpr double kRequestTimeoutSeconds = 8;
  static constexpr double kResourceTimeoutSeconds = 12;
  static constexpr double kSingleFixTimeoutSeconds = 5;
  static constexpr double kLocationReuseSeconds = 1800;
  static constexpr qint64 kMaxForecastBytes = 1 << 20;

  // `forecastBaseUrl` defaults to the build setting; tests pass a loopback server.
  // `forecastBaseUrl` is used as given: an empty or unusable one makes every fetch return its input.
  explicit DualCityWeatherService(Platform& platform, QString forecastBaseUrl = defaultForecastBaseUrl(),
                                  QObject* parent = nullptr);
  static QString defaultForecastBaseUrl();
  ~DualCityWeatherService() override;

  // Permission, location, city name and forecast in one call. Calls made while one is running
  // join it, except that a call allowing the permission prompt does not join one that does not.
  QCoro::Task<MyCityWeatherResult> requestAuthorizationAndFetchMyCityWeather(bool allowPrompt);

  // `snapshot` with the current temperature, weather code and day flag of its coordinates;
  // `snapshot` unchanged when the forecast cannot be had.
  QCoro::Task<CityWeatherSnapshot> fetchLiveWeather(CityWeatherSnapshot snapshot);

  // Null until the first own-city fetch.
  LocationManager* locationManager() const { return locationManager_.get(); }

  // The one sentence comparing the own city's weather with the partner's.
  static QString comparisonHint(const std::optional<CityWeatherSnapshot>& me,
                                const std::optional<CityWeatherSnapshot>& partner, const QString& partnerName,
                                LocationAuthorizationStatus authStatus);

 private:
  using FetchAnswer = PendingAnswer<MyCityWeatherResult>;
  using LocationAnswer = PendingAnswer<std::optional<Location>>;
  using AuthorizationAnswer = PendingAnswer<LocationAuthorizationStatus>;

  QCoro::Task<void> runFetch(std::shared_ptr<FetchAnswer> fetch, bool allowPrompt);
  QCoro::Task<MyCityWeatherResult> performAuthorizationAndFetch(bool allowPrompt);
  QCoro::Task<std::optional<Location>> fetchSingleQuickLocation(LocationManager& manager);
  LocationManager* ensureLocationManager();
  void cancelTimeout() { ++timeoutGeneration_; }

  void locationManagerDidChangeAuthorization();
  void didUpdateLocations(const QList<Location>& locations);
  void didFailWithError();

  Platform& platform_;
  QString forecastBaseUrl_;
  std::unique_ptr<HttpSession> session_;
  std::unique_ptr<LocationManager> locationManager_;
  std::shared_ptr<LocationAnswer> locationContinuation_;
  std::shared_ptr<AuthorizationAnswer> authContinuation_;
  // A timeout callback runs only if no later cancel or re-arm changed this.
  quint64 timeoutGeneration_ = 0;
  std::shared_ptr<FetchAnswer> activeFetchTask_;
  bool activeFetchAllowsPrompt_ = false;
  // Cleared first thing on destruction; coroutines check it after every suspension.
  std::shared_ptr<bool> alive_;
};

}  // namespace duovella
