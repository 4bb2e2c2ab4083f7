// Fuzzes the forecast answer reader and the sentences built from what it yields.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "services/DualCityWeatherService.h"
#include "services/ForecastResponseDTO.h"

using namespace duovella;

// Input that does not decode ends the run at once. Otherwise the fuzzed reading becomes the
// partner's weather and is compared with a fixed one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto forecast = ForecastResponseDTO::decode(body);
  if (!forecast) return 0;
  fuzz::require(!forecast->current.temperature2m || std::isfinite(*forecast->current.temperature2m));

  CityWeatherSnapshot partner;
  partner.cityName = QStringLiteral("杭州");
  partner.latitude = 30.28;
  partner.longitude = 120.16;
  partner.temperatureCelsius = forecast->current.temperature2m;
  partner.weatherCode = forecast->current.weatherCode;
  // A missing day flag counts as day: absent gives true, 0 gives false, and any other number gives
  // true.
  partner.isDay = !forecast->current.isDay || *forecast->current.isDay != 0;
  // The copy shares the partner's longitude and day flag; the fixed 20 degrees meet a partner
  // temperature that may be absent.
  CityWeatherSnapshot me = partner;
  me.cityName = QStringLiteral("北京");
  me.latitude = 39.9;
  me.temperatureCelsius = 20.0;
  me.weatherCode = 0;
  for (auto status : {LocationAuthorizationStatus::denied, LocationAuthorizationStatus::authorizedWhenInUse}) {
    const QString hint = DualCityWeatherService::comparisonHint(me, partner, QStringLiteral("阿宁"), status);
    fuzz::require(!hint.isEmpty());
  }
  (void)partner.formattedTemperature();
  (void)partner.weatherEmoji();
  // Must hold for any weather code the answer carried, known or not.
  fuzz::require(!partner.conditionText().isEmpty());
  return 0;
}
