// Fuzzes the compact weather segment reader.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "model/CityWeatherSnapshot.h"

using namespace duovella;

// A refused segment ends the run. An accepted one is held to two standards: its JSON form must
// read back equal, while its compact form may lose detail.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString segment = fuzz::textFrom(data, size);
  const auto weather = CityWeatherSnapshot::decodeCompactSegment(segment);
  if (!weather) return 0;
  fuzz::require(!weather->cityName.isEmpty());
  fuzz::require(std::isfinite(weather->latitude) && std::isfinite(weather->longitude));
  fuzz::require(!weather->temperatureCelsius || std::isfinite(*weather->temperatureCelsius));
  (void)weather->formattedTemperature();
  (void)weather->weatherEmoji();
  (void)weather->conditionText();

  // A decoded record can always be stored.
  const auto bytes = weather->encode();
  fuzz::require(bytes.has_value());
  fuzz::require(CityWeatherSnapshot::decode(*bytes) == weather);

  const QString written = weather->encodeCompactSegment();
  // Five separators mean six fields, so a '~' from the city name must not reach the output and a
  // missing temperature must still keep its place.
  fuzz::require(written.count(u'~') == 5);
  // The compact form may be refused on reading; if accepted, only the code, the day flag and
  // whether a temperature exists are compared, not its value.
  if (const auto back = CityWeatherSnapshot::decodeCompactSegment(written)) {
    fuzz::require(back->weatherCode == weather->weatherCode);
    fuzz::require(back->isDay == weather->isDay);
    fuzz::require(back->temperatureCelsius.has_value() == weather->temperatureCelsius.has_value());
  }
  return 0;
}
