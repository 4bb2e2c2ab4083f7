#pragma once
// One named place from reverse geocoding: its town or city and the areas above it.

#include <QString>
#include <optional>

namespace duovella {

struct Placemark {
  std::optional<QString> locality;
  std::optional<QString> subAdministrativeArea;
  std::optional<QString> administrativeArea;

  bool operator==(const Placemark&) const = default;
};

}  // namespace duovella
