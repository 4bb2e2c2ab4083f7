/*
 * Turns the device's position into a named city with its current weather, and fills in the weather
 * of a snapshot that already has coordinates. An own-city request goes through permission,
 * position, place name and forecast in turn, and callers that join it share one answer. Waits for
 * the prompt and for a position are parked in two continuation fields, which the location
 * manager's signals, the timeout or the destructor empty and answer. The service can be destroyed
 * during a suspension, so coroutines hold their own copy of the alive flag.
 */
#include "services/DualCityWeatherService.h"

#include <QTextBoundaryFinder>
#include <QUrlQuery>
#include <cmath>

#include "BuildSettings.h"
#include "platform/Clock.h"
#include "platform/Geocoder.h"
#include "platform/HttpSession.h"
#include "platform/HttpSessionFactory.h"
#include "platform/LocationManager.h"
#include "platform/LocationManagerFactory.h"
#include "platform/Platform.h"
#include "services/ForecastResponseDTO.h"

namespace duovella {

namespace {

const QString kFallbackCityName = QStringLiteral(u"当前城市");
const QString kCitySuffix = QStringLiteral(u"市");
const QString kSpecialRegionSuffix = QStringLiteral(u"特别行政区");

bool isAuthorized(LocationAuthorizationStatus status) {
  return status == LocationAuthorizationStatus::authorizedWhenInUse ||
         status == LocationAuthorizationStatus::authorizedAlways;
}

// 31.2345 becomes 31.23, so the snapshot holds the same two decimals that the forecast query
// prints.
double roundToHundredths(double degrees) { return std::round(degrees * 100) / 100; }

// Characters as a reader counts them (grapheme clusters), not UTF-16 units.
int characterCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  // toNextBoundary returns -1 once past the end, so empty text counts 0.
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

QString cityName(const std::optional<QList<Placemark>>& placemarks) {
  if (!placemarks || placemarks->isEmpty()) return kFallbackCityName;
  const Placemark& first = placemarks->first();
  const std::optional<QString> raw = first.locality                ? first.locality
                                     : first.subAdministrativeArea ? first.subAdministrativeArea
                                                                   : first.administrativeArea;
  if (!raw) return kFallbackCityName;
  QString name = raw->trimmed();
  const int count = characterCount(name);
  // 上海市 counts 3 and becomes 上海, while a two-character name such as 沙市 stays whole, since only one
  // character would be left. 香港特别行政区 does not end in 市 and is shortened to 香港 by the second
  // branch.
  if (count > 2 && name.endsWith(kCitySuffix))
    name.chop(kCitySuffix.size());
  else if (count >= 4 && name.endsWith(kSpecialRegionSuffix))
    name.remove(kSpecialRegionSuffix);
  return name;
}

}  // namespace

DualCityWeatherService::DualCityWeatherService(Platform& platform, QString forecastBaseUrl, QObject* parent)
    : QObject(parent),
      platform_(platform),
      forecastBaseUrl_(std::move(forecastBaseUrl)),
      alive_(std::make_shared<bool>(true)) {
  if (platform.http)
    session_ = platform.http->create(
        HttpSessionConfiguration{.idleTimeout = kRequestTimeoutSeconds, .resourceTimeout = kResourceTimeoutSeconds});
}

QString DualCityWeatherService::defaultForecastBaseUrl() { return QStringLiteral(DUOVELLA_FORECAST_URL); }

DualCityWeatherService::~DualCityWeatherService() {
  *alive_ = false;
  cancelTimeout();
  // Nobody is left waiting: each waiter sees the service gone and ends with its empty result.
  const LocationAuthorizationStatus status =
      locationManager_ ? locationManager_->authorizationStatus() : LocationAuthorizationStatus::notDetermined;
  // The field is emptied before the answer goes out, so nothing resumed by it can find the same
  // wait and answer it twice.
  if (auto pending = std::exchange(locationContinuation_, nullptr)) pending->answer(std::nullopt);
  if (auto pending = std::exchange(authContinuation_, nullptr)) pending->answer(status);
}

// Creates the manager on first need and connects its signals before handing it out, so no reply to
// a later request is missed. Null means the platform offers none; the next call then tries again.
LocationManager* DualCityWeatherService::ensureLocationManager() {
  if (locationManager_ || !platform_.location) return locationManager_.get();
  locationManager_ = platform_.location->create();
  if (!locationManager_) return nullptr;
  locationManager_->setDesiredAccuracy(LocationManager::kAccuracyKilometer);
  connect(locationManager_.get(), &LocationManager::authorizationChanged, this,
          &DualCityWeatherService::locationManagerDidChangeAuthorization);
  connect(locationManager_.get(), &LocationManager::locationsUpdated, this,
          &DualCityWeatherService::didUpdateLocations);
  connect(locationManager_.get(), &LocationManager::failedWithError, this, &DualCityWeatherService::didFailWithError);
  return locationManager_.get();
}

QCoro::Task<MyCityWeatherResult> DualCityWeatherService::requestAuthorizationAndFetchMyCityWeather(bool allowPrompt) {
  // A silent call joins whatever is running. A prompting call that meets a silent fetch starts a
  // second one, and the silent fetch still answers its own waiters through its own object.
  if (activeFetchTask_ && (!allowPrompt || activeFetchAllowsPrompt_)) {
    const auto fetch = activeFetchTask_;
    co_return co_await fetch->wait();
  }
  const auto fetch = FetchAnswer::create();
  // Recorded before runFetch, because a QCoro task starts at once and may finish before it
  // returns. Recorded afterwards, a finished fetch would stay listed as active and later calls
  // would join it.
  activeFetchTask_ = fetch;
  activeFetchAllowsPrompt_ = allowPrompt;
  runFetch(fetch, allowPrompt);
  co_return co_await fetch->wait();
}

QCoro::Task<void> DualCityWeatherService::runFetch(std::shared_ptr<FetchAnswer> fetch, bool allowPrompt) {
  const auto alive = alive_;
  const MyCityWeatherResult result = co_await performAuthorizationAndFetch(allowPrompt);
  // An overtaken fetch must not clear the record of the one that overtook it.
  if (*alive && activeFetchTask_ == fetch) {
    activeFetchTask_.reset();
    activeFetchAllowsPrompt_ = false;
  }
  // Answered after the record is cleared, so a caller that asks again on resuming starts a new
  // fetch. This also runs when the service is gone, to release the waiters.
  fetch->answer(result);
}

QCoro::Task<MyCityWeatherResult> DualCityWeatherService::performAuthorizationAndFetch(bool allowPrompt) {
  const auto alive = alive_;
  LocationManager* manager = ensureLocationManager();
  // A platform without location reports restricted, which comparisonHint treats like a refused
  // permission.
  if (!manager) co_return MyCityWeatherResult{std::nullopt, LocationAuthorizationStatus::restricted};

  LocationAuthorizationStatus status = manager->authorizationStatus();
  if (status == LocationAuthorizationStatus::notDetermined) {
    if (!allowPrompt) co_return MyCityWeatherResult{std::nullopt, status};
    // A prompt already waiting is joined rather than replaced, so no caller waits forever.
    if (!authContinuation_) authContinuation_ = AuthorizationAnswer::create();
    const auto answer = authContinuation_;
    manager->requestWhenInUseAuthorization();
    status = co_await answer->wait();
    if (!*alive) co_return MyCityWeatherResult{std::nullopt, status};
  }
  if (!isAuthorized(status)) co_return MyCityWeatherResult{std::nullopt, status};

  std::optional<Location> location = manager->location();
  // A negative accuracy marks an invalid position. The age is taken without its sign, so a
  // timestamp ahead of the clock is measured too: 1200 seconds either way is reused, exactly 1800
  // is not.
  const bool recent = location && location->horizontalAccuracy >= 0 &&
                      std::abs(platform_.clock->now().secondsSince(location->timestamp)) < kLocationReuseSeconds;
  if (!recent) {
    location = co_await fetchSingleQuickLocation(*manager);
    if (!*alive || !location) co_return MyCityWeatherResult{std::nullopt, status};
  }

  const double latitude = roundToHundredths(location->latitude);
  const double longitude = roundToHundredths(location->longitude);
  std::optional<QList<Placemark>> placemarks;
  // Without a geocoder the placemarks stay absent and cityName falls back to its generic name; the
  // forecast is still fetched.
  if (platform_.geocoder) {
    placemarks = co_await platform_.geocoder->reverseGeocode(latitude, longitude, QStringLiteral("zh_CN"));
    if (!*alive) co_return MyCityWeatherResult{std::nullopt, status};
  }

  CityWeatherSnapshot snapshot;
  snapshot.cityName = cityName(placemarks);
  snapshot.latitude = latitude;
  snapshot.longitude = longitude;
  snapshot.isDay = true;
  CityWeatherSnapshot weather = co_await fetchLiveWeather(snapshot);
  co_return MyCityWeatherResult{std::move(weather), status};
}

QCoro::Task<std::optional<Location>> DualCityWeatherService::fetchSingleQuickLocation(LocationManager& manager) {
  const auto earlier = std::exchange(locationContinuation_, nullptr);
  cancelTimeout();
  const auto answer = LocationAnswer::create();
  locationContinuation_ = answer;
  // The wait is stored before updates start, so a position reported immediately already has a
  // waiter to go to.
  manager.startUpdatingLocation();
  const quint64 generation = ++timeoutGeneration_;
  platform_.clock->callAfter(kSingleFixTimeoutSeconds, this, [this, generation] {
    // A cancel or a newer wait has moved the generation on, which makes this timer stale. The
    // second test covers a position that arrived before the generation was taken.
    if (generation != timeoutGeneration_ || !locationContinuation_) return;
    const auto pending = std::exchange(locationContinuation_, nullptr);
    locationManager_->stopUpdatingLocation();
    // On timeout the manager's last known position is accepted whatever its age; without one the
    // waiter gets nothing.
    pending->answer(locationManager_->location());
  });
  // Answered only once the new wait is in place, so whatever the older caller does next finds
  // a consistent state.
  if (earlier) earlier->answer(std::nullopt);
  co_return co_await answer->wait();
}

void DualCityWeatherService::locationManagerDidChangeAuthorization() {
  const LocationAuthorizationStatus status = locationManager_->authorizationStatus();
  // A signal that arrives while the user has not decided must leave the prompt's wait in place.
  if (status == LocationAuthorizationStatus::notDetermined) return;
  if (auto pending = std::exchange(authContinuation_, nullptr)) pending->answer(status);
}

void DualCityWeatherService::didUpdateLocations(const QList<Location>& locations) {
  if (locations.isEmpty()) return;
  const Location& latest = locations.last();
  // An invalid position is skipped without stopping anything, so the timeout still bounds the
  // wait.
  if (latest.horizontalAccuracy < 0) return;
  cancelTimeout();
  locationManager_->stopUpdatingLocation();
  if (auto pending = std::exchange(locationContinuation_, nullptr)) pending->answer(latest);
}

// Ends the wait at once with no position, unlike the timeout, which falls back to the last known
// one.
void DualCityWeatherService::didFailWithError() {
  cancelTimeout();
  locationManager_->stopUpdatingLocation();
  if (auto pending = std::exchange(locationContinuation_, nullptr)) pending->answer(std::nullopt);
}

QCoro::Task<CityWeatherSnapshot> DualCityWeatherService::fetchLiveWeather(CityWeatherSnapshot snapshot) {
  // Coordinates come from the partner's row too: a place that is not on earth is not asked for.
  if (!session_ || !snapshot.hasCoordinatesOnEarth()) co_return snapshot;
  QUrl url(forecastBaseUrl_);
  if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
    co_return snapshot;
  // A base path of /api// becomes /api/v1/forecast, with no doubled slashes.
  QString path = url.path();
  while (path.endsWith(u'/')) path.chop(1);
  url.setPath(path + QStringLiteral("/v1/forecast"));
  QUrlQuery query;
  // asprintf ignores the user's locale, so the decimal sign is a point everywhere: 31.2 is sent as
  // 31.20.
  query.addQueryItem(QStringLiteral("latitude"), QString::asprintf("%.2f", snapshot.latitude));
  query.addQueryItem(QStringLiteral("longitude"), QString::asprintf("%.2f", snapshot.longitude));
  query.addQueryItem(QStringLiteral("current"), QStringLiteral("temperature_2m,weather_code,is_day"));
  query.addQueryItem(QStringLiteral("timezone"), QStringLiteral("auto"));
  url.setQuery(query);

  HttpRequest request;
  request.url = url;
  request.maxResponseBytes = kMaxForecastBytes;
  const auto alive = alive_;
  const HttpResult result = co_await session_->send(std::move(request));
  if (!*alive || result.isFailure()) co_return snapshot;
  const HttpResponse& response = result.response();
  if (response.status < 200 || response.status > 299) co_return snapshot;
  const std::optional<ForecastResponseDTO> forecast = ForecastResponseDTO::decode(response.body);
  if (!forecast) co_return snapshot;

  snapshot.temperatureCelsius = forecast->current.temperature2m;
  snapshot.weatherCode = forecast->current.weatherCode;
  // A missing day flag counts as day; only an explicit 0 means night.
  snapshot.isDay = !forecast->current.isDay || *forecast->current.isDay != 0;
  co_return snapshot;
}

}  // namespace duovella
