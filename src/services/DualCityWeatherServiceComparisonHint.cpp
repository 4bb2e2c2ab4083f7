// The two-city comparison sentence of the weather bar: a pure function of its inputs.

#include <cmath>

#include "model/PartnerText.h"
#include "services/DualCityWeatherService.h"

namespace duovella {

namespace {

// An absent code counts as dry, and so do codes between the ranges: 61 is wet, 70 and 90 are not.
bool isWet(const std::optional<qint64>& code) {
  if (!code) return false;
  const qint64 c = *code;
  return (c >= 51 && c <= 67) || (c >= 71 && c <= 77) || (c >= 80 && c <= 86) || (c >= 95 && c <= 99);
}

bool isSamePlace(const CityWeatherSnapshot& me, const CityWeatherSnapshot& partner) {
  if (me.cityName == partner.cityName) return true;
  return std::abs(me.latitude - partner.latitude) < 0.15 && std::abs(me.longitude - partner.longitude) < 0.15;
}

// Rounded in double precision: a temperature from outside may be far beyond any integer type.
std::optional<double> roundedTemperature(const std::optional<double>& celsius) {
  if (!celsius || !std::isfinite(*celsius)) return std::nullopt;
  return std::round(*celsius);
}

// Fixed notation without decimals keeps even huge values free of an exponent.
QString degrees(double wholeDegrees) { return QString::number(wholeDegrees, 'f', 0); }

}  // namespace

QString DualCityWeatherService::comparisonHint(const std::optional<CityWeatherSnapshot>& me,
                                               const std::optional<CityWeatherSnapshot>& partner,
                                               const QString& partnerName, LocationAuthorizationStatus authStatus) {
  // Texts from outside, isolated so that their direction stays theirs.
  const QString n = PartnerText::isolated(partnerName);
  // Tested first, so a refused permission decides the sentence even when an own snapshot exists.
  // An undecided permission passes on to the texts below.
  if (authStatus == LocationAuthorizationStatus::restricted || authStatus == LocationAuthorizationStatus::denied) {
    if (!partner) return QStringLiteral(u"在系统设置开启定位权限后，自动同步两地实时天气与温差");
    return n + QStringLiteral(u"所在") + PartnerText::isolated(partner->cityName) + QStringLiteral(u"当前") +
           partner->conditionText() + QStringLiteral(u" \u00B7 开启系统定位可对比两地温差");
  }
  if (!me) {
    if (!partner) return QStringLiteral(u"正在自动获取所在城市与实时天气...");
    return n + QStringLiteral(u"在") + PartnerText::isolated(partner->cityName) + QStringLiteral(u"（") +
           partner->conditionText() + QStringLiteral(u"）\u00B7 正在自动定位你的城市天气...");
  }
  if (!partner) return QStringLiteral(u"已自动同步你的城市天气，等待 ") + n + QStringLiteral(u" 打开 App 同步位置");

  const QString city = PartnerText::isolated(partner->cityName);
  const QString condition = partner->conditionText();
  const bool samePlace = isSamePlace(*me, *partner);
  // Rain at the partner's comes before place and temperature. If both cities are wet but lie
  // apart, neither inner return applies and the temperatures decide.
  if (isWet(partner->weatherCode)) {
    if (!isWet(me->weatherCode))
      return QStringLiteral(u"\u2614\uFE0F ") + city + QStringLiteral(u"正在") + condition +
             QStringLiteral(u"，记得提醒 ") + n + QStringLiteral(u" 带伞");
    if (samePlace)
      return QStringLiteral(u"\u2614\uFE0F 你们都在") + city + QStringLiteral(u" \u00B7 外面") + condition +
             QStringLiteral(u"记得带伞");
  } else if (samePlace) {
    return QStringLiteral(u"\U0001F49E 同在") + city + QStringLiteral(u" \u00B7 此刻呼吸着同一片空气");
  }

  const std::optional<double> mine = roundedTemperature(me->temperatureCelsius);
  const std::optional<double> theirs = roundedTemperature(partner->temperatureCelsius);
  // Two finite temperatures can still differ by more than a double holds, for example 1e308 and
  // -1e308, so the difference is tested as well.
  if (!mine || !theirs || !std::isfinite(*theirs - *mine))
    return PartnerText::isolated(me->cityName) + QStringLiteral(u" \u21C4 ") + city +
           QStringLiteral(u" \u00B7 两地实时气象守护中");
  // Positive means the partner's city is warmer. Both sides are already whole, so the limits below
  // leave no gaps: 20.4 and 15.6 become 20 and 16, d is -4, and the sentence says 4 degrees
  // cooler.
  const double d = *theirs - *mine;
  if (d <= -5)
    return QStringLiteral(u"\U0001F9E3 比你那边冷 ") + degrees(-d) + QStringLiteral(u"°C \u00B7 提醒 ") + n +
           QStringLiteral(u" 注意添衣保暖");
  if (d <= -2)
    return QStringLiteral(u"\U0001F343 比你那边凉 ") + degrees(-d) + QStringLiteral(u"°C \u00B7 ") + city + condition;
  // Only -1, 0 and 1 arrive here, since -2 and below have already returned; 2 is the first value
  // called warmer.
  if (d <= 1) return QStringLiteral(u"\u2728 两地几乎同温 \u00B7 隔空吹着相似温度的风");
  if (d <= 4)
    return QStringLiteral(u"\U0001F324\uFE0F 比你那边暖 ") + degrees(d) + QStringLiteral(u"°C \u00B7 ") + city +
           condition;
  // Reached from 5 degrees upwards, the counterpart of the -5 limit above.
  return QStringLiteral(u"\u2600\uFE0F 比你那边暖和 ") + degrees(d) + QStringLiteral(u"°C \u00B7 两地温差 ") +
         degrees(d) + QStringLiteral(u"°C");
}

}  // namespace duovella
