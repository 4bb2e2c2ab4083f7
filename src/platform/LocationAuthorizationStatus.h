#pragma once
// Whether the app may use the device's location, as the platform reports it.

namespace duovella {

enum class LocationAuthorizationStatus {
  notDetermined,
  restricted,
  denied,
  authorizedWhenInUse,
  authorizedAlways,
};

}  // namespace duovella
