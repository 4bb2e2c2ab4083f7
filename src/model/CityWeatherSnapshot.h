#pragma once
// The current weather of one city: carried in a VitalSnapshot, cached by the profile store and shown
// by the two-city weather bar.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

namespace duovella {

struct CityWeatherSnapshot {
  Q_GADGET
  Q_PROPERTY(QString cityName MEMBER cityName)
  Q_PROPERTY(double latitude MEMBER latitude)
  Q_PROPERTY(double longitude MEMBER longitude)
  Q_PROPERTY(QVariant temperatureCelsius READ temperatureVariant)
  Q_PROPERTY(QVariant weatherCode READ weatherCodeVariant)
  Q_PROPERTY(bool isDay MEMBER isDay)
  Q_PROPERTY(QString formattedTemperature READ formattedTemperature)
  Q_PROPERTY(QString weatherEmoji READ weatherEmoji)
  Q_PROPERTY(QString conditionText READ conditionText)

 public:
  QString cityName;
  double latitude = 0;
  double longitude = 0;
  std::optional<double> temperatureCelsius;
  std::optional<qint64> weatherCode;
  bool isDay = true;

  bool operator==(const CityWeatherSnapshot&) const = default;

  // "--°C" without a temperature, else the rounded temperature and "°C".
  QString formattedTemperature() const;
  QString weatherEmoji() const;
  QString conditionText() const;
  // Latitude within ±90° and longitude within ±180°: a place whose forecast can be asked for.
  bool hasCoordinatesOnEarth() const;

  // The six "~"-separated fields carried inside the avatar token.
  QString encodeCompactSegment() const;
  static std::optional<CityWeatherSnapshot> decodeCompactSegment(const QString& segment);

  // JSON coding by field name; absent when a double is not finite.
  std::optional<QJsonObject> toJson() const;
  // Absent when a required key is missing or any value has the wrong type.
  static std::optional<CityWeatherSnapshot> fromJson(const QJsonValue& value);
  // Compact JSON bytes.
  std::optional<QByteArray> encode() const;
  static std::optional<CityWeatherSnapshot> decode(const QByteArray& bytes);

 private:
  QVariant temperatureVariant() const { return temperatureCelsius ? QVariant(*temperatureCelsius) : QVariant(); }
  QVariant weatherCodeVariant() const { return weatherCode ? QVariant(*weatherCode) : QVariant(); }
};

}  // namespace duovella

Q_DECLARE_METATYPE(duovella::CityWeatherSnapshot)
