#pragma once
// The six mascot styles: colours, names, and the avatar token that carries style, watch battery
// and city weather through the backend's avatar column.

#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "model/CityWeatherSnapshot.h"
#include "model/Rgba.h"

namespace duovella {

class MascotAvatarStyle {
 public:
  enum class Value { cloud, bunny, kitty, bear, chick, star };
  static const MascotAvatarStyle cloud;
  static const MascotAvatarStyle bunny;
  static const MascotAvatarStyle kitty;
  static const MascotAvatarStyle bear;
  static const MascotAvatarStyle chick;
  static const MascotAvatarStyle star;

  // `cloud` wherever no style is known.
  constexpr MascotAvatarStyle() = default;
  constexpr MascotAvatarStyle(Value value) : value_(value) {}
  constexpr Value value() const { return value_; }

  // The picker order.
  static QList<MascotAvatarStyle> allCases();
  QString rawValue() const;
  QString id() const { return rawValue(); }
  static std::optional<MascotAvatarStyle> fromRawValue(const QString& raw);
  QJsonValue toJson() const { return rawValue(); }
  static std::optional<MascotAvatarStyle> fromJson(const QJsonValue& value);

  // Reads any stored avatar text: a token, a bare style name, a legacy emoji; else `cloud`.
  static MascotAvatarStyle from(const QString& storedValue);

  // style, style|battery, style|-|segment or style|battery|segment.
  static QString encodeCloudToken(MascotAvatarStyle style, std::optional<qint64> watchBattery,
                                  const std::optional<CityWeatherSnapshot>& cityWeather);
  static std::optional<qint64> decodeWatchBattery(const QString& token);
  // The weather segment after the second "|" of a token, if any.
  static std::optional<CityWeatherSnapshot> decodeCityWeather(const QString& token);

  Rgba primaryTint() const;
  std::array<Rgba, 3> auroraColors() const;
  // Lightest first.
  std::array<Rgba, 3> bodyColors() const;
  QString characterName() const;
  QString themeColorName() const;

  constexpr bool operator==(const MascotAvatarStyle&) const = default;

 private:
  Value value_ = Value::cloud;
};

inline constexpr MascotAvatarStyle MascotAvatarStyle::cloud{MascotAvatarStyle::Value::cloud};
inline constexpr MascotAvatarStyle MascotAvatarStyle::bunny{MascotAvatarStyle::Value::bunny};
inline constexpr MascotAvatarStyle MascotAvatarStyle::kitty{MascotAvatarStyle::Value::kitty};
inline constexpr MascotAvatarStyle MascotAvatarStyle::bear{MascotAvatarStyle::Value::bear};
inline constexpr MascotAvatarStyle MascotAvatarStyle::chick{MascotAvatarStyle::Value::chick};
inline constexpr MascotAvatarStyle MascotAvatarStyle::star{MascotAvatarStyle::Value::star};

inline size_t qHash(MascotAvatarStyle style, size_t seed = 0) { return ::qHash(int(style.value()), seed); }

}  // namespace duovella

template <>
struct std::hash<duovella::MascotAvatarStyle> {
  size_t operator()(duovella::MascotAvatarStyle style) const noexcept { return std::hash<int>()(int(style.value())); }
};
