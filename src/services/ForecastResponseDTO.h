#pragma once
// The forecast service's answer, reduced to the current conditions the app shows.

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace duovella {

struct ForecastResponseDTO {
  struct CurrentBlock {
    std::optional<double> temperature2m;
    std::optional<qint64> weatherCode;
    std::optional<qint64> isDay;

    bool operator==(const CurrentBlock&) const = default;
  };
  CurrentBlock current;

  bool operator==(const ForecastResponseDTO&) const = default;

  // Absent when the body is not JSON, lacks the "current" object, or a known key has the wrong
  // type. A missing or null inner key decodes as absent.
  static std::optional<ForecastResponseDTO> decode(const QByteArray& body);
};

}  // namespace duovella
