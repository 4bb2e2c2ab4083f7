#pragma once
// What the own-city weather fetch yields: the weather when a location could be used, and the
// location permission as seen during the fetch.

#include <optional>

#include "model/CityWeatherSnapshot.h"
#include "platform/LocationAuthorizationStatus.h"

namespace duovella {

struct MyCityWeatherResult {
  std::optional<CityWeatherSnapshot> weather;
  LocationAuthorizationStatus status = LocationAuthorizationStatus::notDetermined;

  bool operator==(const MyCityWeatherResult&) const = default;
};

}  // namespace duovella
