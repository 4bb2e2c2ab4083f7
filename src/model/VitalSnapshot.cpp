/*
 * Turns a partner's snapshot into display text and into JSON and back. Encoding goes from the
 * fields through toJson to compact bytes, and decoding goes from bytes through a parsed document
 * to fromJson. Both directions are all or nothing: one unusable value makes the whole result
 * absent, so no caller sees a half-filled snapshot. The text helpers take odd stored numbers,
 * including NaN, without converting an out-of-range double to an integer.
 */
#include "model/VitalSnapshot.h"

#include <QJsonDocument>
#include <cmath>

#include "model/JsonFields.h"
#include "model/StressCalculator.h"

namespace duovella {

namespace {

// Prints a double that already holds a whole number, with no decimals and no exponent, so large
// values need no cast to an integer type.
QString wholeNumber(double value) { return QString::number(value, 'f', 0); }

}  // namespace

QString VitalSnapshot::formattedSleepDuration() const {
  // Rounds the total before it is split, so the minutes can't come out as 60: 7.999 hours is
  // 479.94 minutes, rounds to 480 and reads "8h 00m". 7.4 hours is 444 minutes and reads "7h 24m".
  const double totalMinutes = std::round(sleepHours * 60.0);
  // The negated comparison is also true for NaN. Values up to 0.05 hours (three minutes) count as
  // no record, as do infinities and hours so large that the multiplication overflows.
  if (!(sleepHours > 0.05) || !std::isfinite(totalMinutes)) return QStringLiteral("暂无记录");
  // fmod is exact, so the minutes stay within 0...59 even for absurdly large stored values.
  const int minutes = int(std::fmod(totalMinutes, 60.0));
  // Hours stay a double because a huge stored value would not fit an int.
  const double hours = std::floor(totalMinutes / 60.0);
  return wholeNumber(hours) + QStringLiteral("h ") + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) +
         QStringLiteral("m");
}

QString VitalSnapshot::relativeSyncText(Instant now) const {
  // Whole seconds, cut toward zero: 44.9 becomes 44 and still counts as just synced. An
  // `updatedAt` later than `now` gives a negative number and takes the same branch.
  const double seconds = std::trunc(now.secondsSince(updatedAt));
  // Also catches a NaN difference.
  if (!(seconds >= 45)) return QStringLiteral("刚刚同步");
  // Rounds down, so 3599 seconds shows 59 minutes and 3600 moves on to one hour.
  if (seconds < 3600) return wholeNumber(std::floor(seconds / 60)) + QStringLiteral(" 分钟前更新");
  // Hours have no upper limit and never turn into days: 90000 seconds shows 25.
  return wholeNumber(std::floor(seconds / 3600)) + QStringLiteral(" 小时前更新");
}

VitalSnapshot VitalSnapshot::demoPartnerNeva(Instant now) {
  VitalSnapshot s;
  s.id = QStringLiteral("nra");
  s.displayName = QStringLiteral("nra");
  s.avatarEmoji = QStringLiteral("bunny");
  // The 68 and 60 here are repeated below as the HRV and the resting heart rate; change them
  // together, or the score no longer matches the values shown with it.
  s.stressScore = StressCalculator::calculateScore(68, 60);
  s.hrvMilliseconds = 68;
  // The three stages below add up to this total: 1.5 + 4.2 + 1.7 = 7.4.
  s.sleepHours = 7.4;
  s.deepSleepHours = 1.5;
  s.coreSleepHours = 4.2;
  s.remSleepHours = 1.7;
  s.batteryPercent = 72;
  s.isCharging = true;
  s.heartRateBPM = 66;
  s.restingHeartRateBPM = 60;
  s.todaySteps = 5890;
  s.stepGoal = 8000;
  s.cityWeather = CityWeatherSnapshot{.cityName = QStringLiteral("杭州"),
                                      .latitude = 30.29,
                                      .longitude = 120.16,
                                      .temperatureCelsius = 12.0,
                                      .weatherCode = 61,
                                      .isDay = true};
  // Three minutes back is past the 45-second limit of relativeSyncText, so the demo shows an age
  // in minutes.
  s.updatedAt = now.addingSeconds(-180);
  return s;
}

std::optional<QJsonObject> VitalSnapshot::toJson() const {
  // JSON has no NaN or infinity, so every double written below is checked before the object is
  // built. A new double field must be added to this list as well.
  for (double d :
       {hrvMilliseconds, sleepHours, deepSleepHours, coreSleepHours, remSleepHours, updatedAt.referenceSeconds()}) {
    if (!json::finite(d)) return std::nullopt;
  }
  if (lastHugSentAt && !json::finite(lastHugSentAt->referenceSeconds())) return std::nullopt;
  QJsonObject o;
  // The keys are the stored format and have to match those in fromJson letter for letter; renaming
  // one on a single side makes decoding fail or lose an optional value.
  o.insert(QLatin1String("id"), id);
  o.insert(QLatin1String("displayName"), displayName);
  o.insert(QLatin1String("avatarEmoji"), avatarEmoji);
  o.insert(QLatin1String("stressScore"), stressScore);
  o.insert(QLatin1String("hrvMilliseconds"), hrvMilliseconds);
  o.insert(QLatin1String("sleepHours"), sleepHours);
  o.insert(QLatin1String("deepSleepHours"), deepSleepHours);
  o.insert(QLatin1String("coreSleepHours"), coreSleepHours);
  o.insert(QLatin1String("remSleepHours"), remSleepHours);
  o.insert(QLatin1String("batteryPercent"), batteryPercent);
  o.insert(QLatin1String("isCharging"), isCharging);
  // An absent optional leaves its key out instead of writing null.
  if (watchBatteryPercent) o.insert(QLatin1String("watchBatteryPercent"), *watchBatteryPercent);
  o.insert(QLatin1String("heartRateBPM"), heartRateBPM);
  o.insert(QLatin1String("restingHeartRateBPM"), restingHeartRateBPM);
  o.insert(QLatin1String("todaySteps"), todaySteps);
  o.insert(QLatin1String("stepGoal"), stepGoal);
  if (lastHugSentAt) o.insert(QLatin1String("lastHugSentAt"), lastHugSentAt->referenceSeconds());
  if (lastHugNote) o.insert(QLatin1String("lastHugNote"), *lastHugNote);
  if (cityWeather) {
    const auto weather = cityWeather->toJson();
    // Weather that can't be encoded fails the whole snapshot rather than being dropped silently.
    if (!weather) return std::nullopt;
    o.insert(QLatin1String("cityWeather"), *weather);
  }
  o.insert(QLatin1String("updatedAt"), updatedAt.referenceSeconds());
  return o;
}

std::optional<VitalSnapshot> VitalSnapshot::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  VitalSnapshot s;
  using namespace json;
  // The chain stops at the first field that fails. By then `s` may be partly filled, which is
  // harmless because it is returned only when every step succeeded.
  const bool ok =
      required(o, "id", s.id, asString) && required(o, "displayName", s.displayName, asString) &&
      required(o, "avatarEmoji", s.avatarEmoji, asString) && required(o, "stressScore", s.stressScore, asInteger) &&
      required(o, "hrvMilliseconds", s.hrvMilliseconds, asDouble) &&
      required(o, "sleepHours", s.sleepHours, asDouble) && required(o, "deepSleepHours", s.deepSleepHours, asDouble) &&
      required(o, "coreSleepHours", s.coreSleepHours, asDouble) &&
      required(o, "remSleepHours", s.remSleepHours, asDouble) &&
      required(o, "batteryPercent", s.batteryPercent, asInteger) && required(o, "isCharging", s.isCharging, asBool) &&
      optional(o, "watchBatteryPercent", s.watchBatteryPercent, asInteger) &&
      required(o, "heartRateBPM", s.heartRateBPM, asInteger) &&
      required(o, "restingHeartRateBPM", s.restingHeartRateBPM, asInteger) &&
      required(o, "todaySteps", s.todaySteps, asInteger) && required(o, "stepGoal", s.stepGoal, asInteger) &&
      optional(o, "lastHugSentAt", s.lastHugSentAt, asInstant) && optional(o, "lastHugNote", s.lastHugNote, asString) &&
      optional(o, "cityWeather", s.cityWeather, CityWeatherSnapshot::fromJson) &&
      required(o, "updatedAt", s.updatedAt, asInstant);
  if (!ok) return std::nullopt;
  return s;
}

std::optional<QByteArray> VitalSnapshot::encode() const {
  const auto o = toJson();
  if (!o) return std::nullopt;
  return QJsonDocument(*o).toJson(QJsonDocument::Compact);
}

std::optional<VitalSnapshot> VitalSnapshot::decode(const QByteArray& bytes) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  // Well-formed JSON whose top level is an array is refused here too.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return fromJson(doc.object());
}

}  // namespace duovella
