/*
 * Describes the six avatar styles by name, colour and text, and packs a style together with a
 * watch battery and city weather into one "|"-separated token. The token has up to three parts in
 * fixed order, and each decoder looks only at its own part, so a bad battery does not hide the
 * weather. from() reads whole tokens as well as plain stored names, because it uses just the first
 * piece.
 */
#include "model/MascotAvatarStyle.h"

#include <QStringList>

#include "model/TextParsing.h"

namespace duovella {

// fromRawValue() finds only the styles listed here. A new style also needs a case in each switch
// and a row in the table of from(), which otherwise turns it into cloud.
QList<MascotAvatarStyle> MascotAvatarStyle::allCases() { return {cloud, bunny, kitty, bear, chick, star}; }

QString MascotAvatarStyle::rawValue() const {
  switch (value_) {
    case Value::cloud:
      return QStringLiteral("cloud");
    case Value::bunny:
      return QStringLiteral("bunny");
    case Value::kitty:
      return QStringLiteral("kitty");
    case Value::bear:
      return QStringLiteral("bear");
    case Value::chick:
      return QStringLiteral("chick");
    case Value::star:
      return QStringLiteral("star");
  }
  return QStringLiteral("cloud");
}

// The match is exact, including case, and can fail; from() is the lenient reader that takes emoji
// and falls back to cloud.
std::optional<MascotAvatarStyle> MascotAvatarStyle::fromRawValue(const QString& raw) {
  for (MascotAvatarStyle style : allCases()) {
    if (style.rawValue() == raw) return style;
  }
  return std::nullopt;
}

std::optional<MascotAvatarStyle> MascotAvatarStyle::fromJson(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return fromRawValue(value.toString());
}

MascotAvatarStyle MascotAvatarStyle::from(const QString& storedValue) {
  // The first non-empty piece before a "|"; the whole value when there is none.
  const QStringList pieces = storedValue.split(u'|', Qt::SkipEmptyParts);
  // Empty pieces are skipped, so "|bear|50" still gives "bear". For "||" no piece is left, the
  // whole text is tried, and the result is cloud.
  const QString candidate = (pieces.isEmpty() ? storedValue : pieces.first()).trimmed();
  struct Accepted {
    MascotAvatarStyle style;
    std::array<const char16_t*, 3> values;
  };
  // Several texts lead to one style: the fox reads as kitty and the panda as bear. The null entry
  // pads the shorter cloud row and is skipped by the loop.
  static const Accepted table[] = {
      {bunny, {u"bunny", u"🐰", u"🐶"}}, {kitty, {u"kitty", u"🐱", u"🦊"}}, {cloud, {u"cloud", u"☁️", nullptr}},
      {bear, {u"bear", u"🐻", u"🐼"}},   {chick, {u"chick", u"🐣", u"🐹"}},    {star, {u"star", u"⭐️", u"🌸"}},
  };
  for (const Accepted& row : table) {
    for (const char16_t* value : row.values) {
      if (value && candidate == QString::fromUtf16(value)) return row.style;
    }
  }
  return cloud;
}

QString MascotAvatarStyle::encodeCloudToken(MascotAvatarStyle style, std::optional<qint64> watchBattery,
                                            const std::optional<CityWeatherSnapshot>& cityWeather) {
  // A level outside 0 to 100 is written like an absent one, matching the range
  // decodeWatchBattery() accepts.
  const QString battery =
      watchBattery && *watchBattery >= 0 && *watchBattery <= 100 ? QString::number(*watchBattery) : QStringLiteral("-");
  // Weather with a blank city is left out, since decodeCompactSegment() refuses a segment without
  // a name.
  if (cityWeather && !cityWeather->cityName.trimmed().isEmpty()) {
    // The dash keeps the weather in third place: bear with a battery of 120 gives "bear|-|" and
    // then the segment.
    return style.rawValue() + u'|' + battery + u'|' + cityWeather->encodeCompactSegment();
  }
  // Without weather the token shrinks: bear with 80 gives "bear|80", and without a battery just
  // "bear", the same as the raw value.
  if (battery == QStringLiteral("-")) return style.rawValue();
  return style.rawValue() + u'|' + battery;
}

std::optional<qint64> MascotAvatarStyle::decodeWatchBattery(const QString& token) {
  // Empty parts are kept so that the battery stays at index 1 even when the style is empty.
  const QStringList fields = token.split(u'|', Qt::KeepEmptyParts);
  if (fields.size() < 2 || fields[1].isEmpty()) return std::nullopt;
  const auto value = text::parseInteger(fields[1]);
  if (!value || *value < 0 || *value > 100) return std::nullopt;
  return value;
}

std::optional<CityWeatherSnapshot> MascotAvatarStyle::decodeCityWeather(const QString& token) {
  const qsizetype first = token.indexOf(u'|');
  if (first < 0) return std::nullopt;
  const qsizetype second = token.indexOf(u'|', first + 1);
  if (second < 0) return std::nullopt;
  // Everything after the second bar belongs to the segment. In "bear|80|Rome~41.9~12.5" the bars
  // are at 4 and 7, so it starts at 8.
  return CityWeatherSnapshot::decodeCompactSegment(token.mid(second + 1));
}

Rgba MascotAvatarStyle::primaryTint() const {
  switch (value_) {
    case Value::cloud:
      return {0.22, 0.72, 0.64, 1};
    case Value::bunny:
      return {0.92, 0.44, 0.64, 1};
    case Value::kitty:
      return {0.94, 0.54, 0.36, 1};
    case Value::bear:
      return {0.76, 0.52, 0.34, 1};
    case Value::chick:
      return {0.86, 0.64, 0.18, 1};
    case Value::star:
      return {0.64, 0.46, 0.92, 1};
  }
  // For a number outside the enum, the colour and text functions return a default-built value,
  // unlike rawValue(), which falls back to cloud.
  return {};
}

// The outer braces open the std::array, the next pair its inner array and the innermost ones each
// colour. With one pair fewer, the first colour would be taken for the whole array.
std::array<Rgba, 3> MascotAvatarStyle::auroraColors() const {
  switch (value_) {
    case Value::cloud:
      return {{{0.76, 0.96, 0.90, 1}, {0.82, 0.92, 0.99, 1}, {0.88, 0.98, 0.94, 1}}};
    case Value::bunny:
      return {{{0.99, 0.83, 0.90, 1}, {0.95, 0.86, 0.98, 1}, {1.00, 0.91, 0.93, 1}}};
    case Value::kitty:
      return {{{1.00, 0.86, 0.76, 1}, {0.99, 0.84, 0.86, 1}, {1.00, 0.93, 0.82, 1}}};
    case Value::bear:
      return {{{0.96, 0.88, 0.78, 1}, {0.98, 0.92, 0.84, 1}, {0.93, 0.84, 0.78, 1}}};
    case Value::chick:
      return {{{1.00, 0.94, 0.72, 1}, {1.00, 0.89, 0.78, 1}, {0.96, 0.97, 0.82, 1}}};
    case Value::star:
      return {{{0.89, 0.82, 0.99, 1}, {0.96, 0.84, 0.95, 1}, {0.84, 0.88, 1.00, 1}}};
  }
  return {};
}

// Each triple runs from white or near white to its strongest tone, so the order matters when a
// style is added or changed.
std::array<Rgba, 3> MascotAvatarStyle::bodyColors() const {
  switch (value_) {
    case Value::cloud:
      return {{Rgba::white(), {0.72, 0.96, 0.90, 1}, {0.44, 0.86, 0.78, 1}}};
    case Value::bunny:
      return {{Rgba::white(), {0.99, 0.84, 0.91, 1}, {0.97, 0.64, 0.79, 1}}};
    case Value::kitty:
      return {{{1.00, 0.98, 0.95, 1}, {1.00, 0.84, 0.72, 1}, {0.98, 0.68, 0.50, 1}}};
    case Value::bear:
      return {{{1.00, 0.96, 0.90, 1}, {0.93, 0.80, 0.65, 1}, {0.82, 0.63, 0.45, 1}}};
    case Value::chick:
      return {{{1.00, 0.99, 0.92, 1}, {1.00, 0.92, 0.56, 1}, {0.98, 0.80, 0.32, 1}}};
    case Value::star:
      return {{Rgba::white(), {0.91, 0.83, 1.00, 1}, {0.76, 0.62, 0.98, 1}}};
  }
  return {};
}

QString MascotAvatarStyle::characterName() const {
  switch (value_) {
    case Value::cloud:
      return QStringLiteral("薄荷小云朵");
    case Value::bunny:
      return QStringLiteral("糯米垂耳兔");
    case Value::kitty:
      return QStringLiteral("蜜桃小奶猫");
    case Value::bear:
      return QStringLiteral("焦糖布丁熊");
    case Value::chick:
      return QStringLiteral("奶黄小肥啾");
    case Value::star:
      return QStringLiteral("星芒果冻灵");
  }
  return {};
}

QString MascotAvatarStyle::themeColorName() const {
  switch (value_) {
    case Value::cloud:
      return QStringLiteral("清爽薄荷色");
    case Value::bunny:
      return QStringLiteral("樱花粉霜色");
    case Value::kitty:
      return QStringLiteral("暖橘蜜桃色");
    case Value::bear:
      return QStringLiteral("焦糖奶茶色");
    case Value::chick:
      return QStringLiteral("元气奶黄色");
    case Value::star:
      return QStringLiteral("香芋紫雾色");
  }
  return {};
}

}  // namespace duovella
