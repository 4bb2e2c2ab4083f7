/*
 * Turns one weather reading into display text and carries it through two codings, a short
 * "~"-separated segment and a JSON object. The segment reader is lenient about everything after
 * the coordinates, while the JSON reader fails as a whole on any wrong type. The byte coding wraps
 * the JSON object form, so the same rules on finite numbers and required keys hold there.
 */
#include "model/CityWeatherSnapshot.h"

#include <QJsonDocument>
#include <QStringList>
#include <cmath>

#include "model/JsonFields.h"
#include "model/TextParsing.h"

namespace duovella {

namespace {

QString roundedDecimal(double value) {
  // Halves away from zero; "-0" never shows.
  const double rounded = std::round(value);
  // std::round(-0.4) gives -0.0, which compares equal to 0 and is swapped for plain 0.0, so the
  // text is "0"; -2.5 becomes "-3".
  return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

}  // namespace

QString CityWeatherSnapshot::formattedTemperature() const {
  if (!temperatureCelsius || !std::isfinite(*temperatureCelsius)) return QStringLiteral("--°C");
  return roundedDecimal(*temperatureCelsius) + QStringLiteral("°C");
}

QString CityWeatherSnapshot::weatherEmoji() const {
  if (!weatherCode) return QStringLiteral("🌤️");
  const qint64 c = *weatherCode;
  if (c == 0) return isDay ? QStringLiteral("☀️") : QStringLiteral("🌙");
  if (c == 1 || c == 2) return isDay ? QStringLiteral("⛅️") : QStringLiteral("☁️");
  if (c == 3) return QStringLiteral("☁️");
  if (c == 45 || c == 48) return QStringLiteral("🌫️");
  if ((c >= 51 && c <= 57) || (c >= 61 && c <= 67) || (c >= 80 && c <= 82)) return QStringLiteral("🌧️");
  if ((c >= 71 && c <= 77) || c == 85 || c == 86) return QStringLiteral("❄️");
  if (c >= 95 && c <= 99) return QStringLiteral("⛈️");
  // Codes in the gaps between the ranges, such as 58 or 70, end here and look the same as a
  // missing code.
  return QStringLiteral("🌤️");
}

QString CityWeatherSnapshot::conditionText() const {
  if (!weatherCode) return QStringLiteral("实时天气");
  const qint64 c = *weatherCode;
  if (c == 0) return isDay ? QStringLiteral("晴朗") : QStringLiteral("晴夜");
  if (c == 1 || c == 2) return QStringLiteral("多云");
  if (c == 3) return QStringLiteral("阴天");
  if (c == 45 || c == 48) return QStringLiteral("轻雾");
  if (c >= 51 && c <= 57) return QStringLiteral("细雨");
  if ((c >= 61 && c <= 67) || (c >= 80 && c <= 82)) return QStringLiteral("有雨");
  if ((c >= 71 && c <= 77) || c == 85 || c == 86) return QStringLiteral("降雪");
  if (c >= 95 && c <= 99) return QStringLiteral("雷阵雨");
  // An unlisted code reads like codes 1 and 2, whereas a missing code has its own text above.
  return QStringLiteral("多云");
}

bool CityWeatherSnapshot::hasCoordinatesOnEarth() const {
  // NaN fails both comparisons and infinity exceeds both limits, so no separate finite check is
  // needed. The limits themselves pass.
  return std::abs(latitude) <= 90 && std::abs(longitude) <= 180;
}

QString CityWeatherSnapshot::encodeCompactSegment() const {
  QString city = cityName;
  // Both separators must go: "|" divides the token around this segment and "~" the fields inside
  // it. Trimming comes last to catch blanks that a removed separator exposes: " ~ Rome" ends as
  // "Rome".
  city.remove(u'|');
  city.remove(u'~');
  city = city.trimmed();
  const QString dash = QStringLiteral("-");
  // The reader takes fields by position, so the order is fixed and a dash holds the place of an
  // absent value.
  QStringList fields{
      city,
      text::formatFixed(latitude, 2),
      text::formatFixed(longitude, 2),
      temperatureCelsius ? text::formatFixed(*temperatureCelsius, 1) : dash,
      weatherCode ? QString::number(*weatherCode) : dash,
      isDay ? QStringLiteral("1") : QStringLiteral("0"),
  };
  return fields.join(u'~');
}

std::optional<CityWeatherSnapshot> CityWeatherSnapshot::decodeCompactSegment(const QString& segment) {
  // The separators are ASCII and the writer removes them from the city, so a plain split finds them.
  const QStringList fields = segment.split(u'~', Qt::KeepEmptyParts);
  // City and coordinates are the minimum: "Rome~41.9~12.5" decodes with no temperature, no code
  // and daytime.
  if (fields.size() < 3) return std::nullopt;
  CityWeatherSnapshot weather;
  weather.cityName = fields[0].trimmed();
  if (weather.cityName.isEmpty()) return std::nullopt;
  // Non-finite coordinates are refused: a record holding them could never be stored again.
  const auto latitude = text::parseFiniteDouble(fields[1]);
  const auto longitude = text::parseFiniteDouble(fields[2]);
  if (!latitude || !longitude) return std::nullopt;
  weather.latitude = *latitude;
  weather.longitude = *longitude;
  // Unlike a bad coordinate, a temperature or code that does not parse is left absent and the
  // segment still counts.
  if (fields.size() > 3 && fields[3] != QStringLiteral("-"))
    weather.temperatureCelsius = text::parseFiniteDouble(fields[3]);
  if (fields.size() > 4 && fields[4] != QStringLiteral("-")) weather.weatherCode = text::parseInteger(fields[4]);
  // Only a literal "0" means night; a missing sixth field or any other text reads as day.
  weather.isDay = fields.size() <= 5 || fields[5] != QStringLiteral("0");
  return weather;
}

std::optional<QJsonObject> CityWeatherSnapshot::toJson() const {
  // JSON has no number for NaN or infinity, so the whole reading is refused before anything is
  // built.
  if (!json::finite(latitude) || !json::finite(longitude)) return std::nullopt;
  if (temperatureCelsius && !json::finite(*temperatureCelsius)) return std::nullopt;
  QJsonObject o;
  o.insert(QLatin1String("cityName"), cityName);
  o.insert(QLatin1String("latitude"), latitude);
  o.insert(QLatin1String("longitude"), longitude);
  // An absent value leaves its key out, which fromJson() reads back as absent.
  if (temperatureCelsius) o.insert(QLatin1String("temperatureCelsius"), *temperatureCelsius);
  if (weatherCode) o.insert(QLatin1String("weatherCode"), *weatherCode);
  o.insert(QLatin1String("isDay"), isDay);
  return o;
}

std::optional<CityWeatherSnapshot> CityWeatherSnapshot::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  CityWeatherSnapshot w;
  if (!json::required(o, "cityName", w.cityName, json::asString)) return std::nullopt;
  if (!json::required(o, "latitude", w.latitude, json::asDouble)) return std::nullopt;
  if (!json::required(o, "longitude", w.longitude, json::asDouble)) return std::nullopt;
  if (!json::optional(o, "temperatureCelsius", w.temperatureCelsius, json::asDouble)) return std::nullopt;
  if (!json::optional(o, "weatherCode", w.weatherCode, json::asInteger)) return std::nullopt;
  if (!json::required(o, "isDay", w.isDay, json::asBool)) return std::nullopt;
  return w;
}

std::optional<QByteArray> CityWeatherSnapshot::encode() const {
  const auto o = toJson();
  if (!o) return std::nullopt;
  return QJsonDocument(*o).toJson(QJsonDocument::Compact);
}

std::optional<CityWeatherSnapshot> CityWeatherSnapshot::decode(const QByteArray& bytes) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  // A top-level array parses without error, so the object check is needed as well.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return fromJson(doc.object());
}

}  // namespace duovella
