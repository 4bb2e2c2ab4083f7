/*
 * Turns a forecast reply's JSON into optional fields: decode() hands each key of the inner object
 * to a helper that leaves the output unset for an absent or null key and returns false for a wrong
 * type, so a single bad value rejects the whole reply.
 */
#include "services/ForecastResponseDTO.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace duovella {

namespace {

// false: the value is there but not usable as the wanted type.
bool readNumber(const QJsonObject& object, const char* key, std::optional<double>& out) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return true;
  if (!value.isDouble()) return false;
  out = value.toDouble();
  return true;
}

bool readInteger(const QJsonObject& object, const char* key, std::optional<qint64>& out) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return true;
  if (!value.isDouble()) return false;
  const double number = value.toDouble();
  // Whole numbers only (3 or 3.0), within 64 bits.
  if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) >= 9.2e18) return false;
  // The cast is defined because the check above keeps the number finite and inside the 64-bit
  // range; 3.0 becomes 3, while 3.5 has already been refused.
  out = qint64(number);
  return true;
}

}  // namespace

std::optional<ForecastResponseDTO> ForecastResponseDTO::decode(const QByteArray& body) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonValue currentValue = document.object().value(QLatin1String("current"));
  // A missing key gives an undefined value, which is not an object either, so it ends here too.
  if (!currentValue.isObject()) return std::nullopt;
  const QJsonObject current = currentValue.toObject();
  ForecastResponseDTO response;
  if (!readNumber(current, "temperature_2m", response.current.temperature2m)) return std::nullopt;
  if (!readInteger(current, "weather_code", response.current.weatherCode)) return std::nullopt;
  if (!readInteger(current, "is_day", response.current.isDay)) return std::nullopt;
  return response;
}

}  // namespace duovella
