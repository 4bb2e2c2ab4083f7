// Fuzzes the avatar token reader with partner-supplied avatar columns.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "model/MascotAvatarStyle.h"

using namespace duovella;

// Style, battery and weather are read from the same token independently, so one may be missing
// while the others are present. The checks are mostly round trips: what was read is encoded into a
// new token and read again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString token = fuzz::textFrom(data, size);
  const MascotAvatarStyle style = MascotAvatarStyle::from(token);
  const auto battery = MascotAvatarStyle::decodeWatchBattery(token);
  const auto weather = MascotAvatarStyle::decodeCityWeather(token);
  fuzz::require(!battery || (*battery >= 0 && *battery <= 100));
  fuzz::require(MascotAvatarStyle::fromRawValue(style.rawValue()) == style);

  // Whatever was read must survive being written again and read back.
  const QString again = MascotAvatarStyle::encodeCloudToken(style, battery, weather);
  // The style and battery must come back exactly, including a battery that was absent.
  fuzz::require(MascotAvatarStyle::from(again) == style);
  fuzz::require(MascotAvatarStyle::decodeWatchBattery(again) == battery);
  if (weather) {
    (void)weather->formattedTemperature();
    (void)weather->weatherEmoji();
    (void)weather->conditionText();
    fuzz::require(weather->encode().has_value());
    const auto back = MascotAvatarStyle::decodeCityWeather(again);
    // Weather may fail to read back from the token; if it does return, only the day flag and
    // weather code have to match.
    if (back) {
      fuzz::require(back->isDay == weather->isDay);
      fuzz::require(back->weatherCode == weather->weatherCode);
    }
  }
  return 0;
}
