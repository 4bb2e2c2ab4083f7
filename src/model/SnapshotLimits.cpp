/*
 * Brings a snapshot within its limits field by field, working on its own copy and leaving the
 * caller's untouched.
 */
#include "model/SnapshotLimits.h"

#include <algorithm>

#include "model/PartnerText.h"
#include "model/StressCalculator.h"

namespace duovella::SnapshotLimits {

namespace {

// Also maps NaN to the low end, so nothing after this sees one.
double clamped(double value, double low, double high) {
  // The negated test is what catches NaN, since every comparison with it is false; `value < low`
  // would let it through. With 0 and 24, NaN gives 0 and 30 gives 24.
  if (!(value >= low)) return low;
  return std::min(value, high);
}

}  // namespace

VitalSnapshot bounded(VitalSnapshot s) {
  using PartnerText::bounded;
  // The using declaration makes `bounded` mean the text function here, hiding this function's own
  // name.
  s.id = bounded(s.id, PartnerText::kMaxDeviceIdCharacters);
  s.displayName = bounded(s.displayName, PartnerText::kMaxNameCharacters);
  s.avatarEmoji = bounded(s.avatarEmoji, PartnerText::kMaxTokenCharacters);
  s.stressScore = std::clamp(s.stressScore, StressCalculator::kMinimumScore, StressCalculator::kMaximumScore);
  s.hrvMilliseconds = clamped(s.hrvMilliseconds, 0, kMaxHrvMilliseconds);
  // Each value is clamped by itself, so the sleep stages may still add up to more than sleepHours.
  for (double* hours : {&s.sleepHours, &s.deepSleepHours, &s.coreSleepHours, &s.remSleepHours})
    *hours = clamped(*hours, 0, kMaxSleepHours);
  s.batteryPercent = std::clamp<qint64>(s.batteryPercent, 0, kMaxBatteryPercent);
  // A watch reading of 120 becomes no reading, while a phone battery of 120 becomes 100.
  if (s.watchBatteryPercent && (*s.watchBatteryPercent < 0 || *s.watchBatteryPercent > kMaxBatteryPercent))
    s.watchBatteryPercent.reset();
  s.heartRateBPM = std::clamp<qint64>(s.heartRateBPM, 0, kMaxHeartRateBPM);
  s.restingHeartRateBPM = std::clamp<qint64>(s.restingHeartRateBPM, 0, kMaxHeartRateBPM);
  s.todaySteps = std::clamp<qint64>(s.todaySteps, 0, kMaxSteps);
  s.stepGoal = std::clamp<qint64>(s.stepGoal, 0, kMaxSteps);
  if (s.lastHugNote) s.lastHugNote = bounded(*s.lastHugNote, PartnerText::kMaxNoteCharacters);
  if (s.cityWeather) s.cityWeather->cityName = bounded(s.cityWeather->cityName, PartnerText::kMaxTokenCharacters);
  return s;
}

}  // namespace duovella::SnapshotLimits
