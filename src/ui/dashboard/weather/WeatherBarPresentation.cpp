/*
 * Turns two optional weather snapshots, the partner's name and the location permission into the
 * texts and flags of the weather bar. Calls from QML enter through content(), which converts the
 * loosely typed arguments with weatherOf() and statusOf() before contentFor() builds the result.
 * The tap handler goes through the same status conversion, so the bar's refused flag and the tap
 * agree on what counts as refused.
 */
#include "ui/dashboard/weather/WeatherBarPresentation.h"

#include <QQmlEngine>

#include "model/PartnerText.h"
#include "platform/Platform.h"
#include "platform/SystemSettings.h"
#include "services/DualCityWeatherService.h"
#include "ui/shell/UiContext.h"

namespace duovella {

WeatherBarPresentation::WeatherBarPresentation(SystemSettings* systemSettings, QObject* parent)
    : QObject(parent), systemSettings_(systemSettings) {}

// The engine must already have its UiContext, since the result of the lookup is dereferenced here.
WeatherBarPresentation* WeatherBarPresentation::create(QQmlEngine* engine, QJSEngine*) {
  return new WeatherBarPresentation(UiContext::of(*engine)->platform().systemSettings);
}

bool WeatherBarPresentation::isRefused(LocationAuthorizationStatus status) {
  return status == LocationAuthorizationStatus::restricted || status == LocationAuthorizationStatus::denied;
}

// Accepts only the listed numbers, so a cast can't produce a status outside the enumeration.
// Anything else counts as notDetermined, which isn't a refusal and therefore shows the locating
// placeholder.
LocationAuthorizationStatus WeatherBarPresentation::statusOf(int value) {
  switch (value) {
    case int(LocationAuthorizationStatus::restricted):
    case int(LocationAuthorizationStatus::denied):
    case int(LocationAuthorizationStatus::authorizedWhenInUse):
    case int(LocationAuthorizationStatus::authorizedAlways):
      return LocationAuthorizationStatus(value);
    default:
      return LocationAuthorizationStatus::notDetermined;
  }
}

// The type must match exactly and no conversion is tried, so undefined, null or a different type
// from QML means no weather.
std::optional<CityWeatherSnapshot> WeatherBarPresentation::weatherOf(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<CityWeatherSnapshot>()) return value.value<CityWeatherSnapshot>();
  return std::nullopt;
}

WeatherBarContent WeatherBarPresentation::contentFor(const std::optional<CityWeatherSnapshot>& myWeather,
                                                     const QString& partnerName,
                                                     const std::optional<CityWeatherSnapshot>& partnerWeather,
                                                     LocationAuthorizationStatus status) {
  WeatherBarContent content;
  // Set independently of the weather: with a snapshot present and access denied, the bar shows the
  // city and temperature, yet a tap still leads to the settings.
  content.refused = isRefused(status);
  content.myHasWeather = myWeather.has_value();
  if (myWeather) {
    content.myEmoji = myWeather->weatherEmoji();
    content.myText = PartnerText::isolated(myWeather->cityName) + QLatin1Char(' ') + myWeather->formattedTemperature();
  } else {
    // Only this side's placeholder depends on the permission. It invites a tap and is highlighted
    // after a refusal, and otherwise says that locating is under way.
    content.myText = content.refused ? QStringLiteral("未开启定位 · 去开启 ↗") : QStringLiteral("定位天气中...");
    content.myHighlighted = content.refused;
  }
  content.partnerHasWeather = partnerWeather.has_value();
  if (partnerWeather) {
    content.partnerEmoji = partnerWeather->weatherEmoji();
    content.partnerText =
        PartnerText::isolated(partnerWeather->cityName) + QLatin1Char(' ') + partnerWeather->formattedTemperature();
  } else {
    // The partner's placeholder names the partner being waited for, whatever the local permission
    // is.
    content.partnerText = QStringLiteral("待") + PartnerText::isolated(partnerName) + QStringLiteral("同步");
  }
  content.comparison = DualCityWeatherService::comparisonHint(myWeather, partnerWeather, partnerName, status);
  return content;
}

WeatherBarContent WeatherBarPresentation::content(const QVariant& myWeather, const QString& partnerName,
                                                  const QVariant& partnerWeather, int authStatus) const {
  return contentFor(weatherOf(myWeather), partnerName, weatherOf(partnerWeather), statusOf(authStatus));
}

// Returns true only when the settings were asked to open. The status is checked again here, so a
// tap without a refusal, or without a settings object, does nothing and returns false.
bool WeatherBarPresentation::openLocationSettings(int authStatus) const {
  if (!isRefused(statusOf(authStatus)) || !systemSettings_) return false;
  systemSettings_->openLocationSettings();
  return true;
}

}  // namespace duovella
