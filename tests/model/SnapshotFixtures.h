/*
 * Builds the sample records shared by the model tests; each call returns a new value, so a test
 * can change its copy freely. Other tests repeat some of these values literally, such as the step
 * goal of 8000, and have to be changed along with them.
 */
#pragma once
// Filled-in records for model tests.

#include "model/VitalSnapshot.h"

namespace duovella::testing {

inline CityWeatherSnapshot hangzhouWeather() {
  return CityWeatherSnapshot{.cityName = QStringLiteral("杭州"),
                             .latitude = 30.29,
                             .longitude = 120.16,
                             .temperatureCelsius = 12.0,
                             .weatherCode = 61,
                             .isDay = true};
}

// Every optional field present.
inline VitalSnapshot fullSnapshot() {
  VitalSnapshot s;
  s.id = QStringLiteral("5b6f0c9e-2d1a-4f5e-9c3b-8a7d6e5f4c3b");
  s.displayName = QStringLiteral("小满");
  s.avatarEmoji = QStringLiteral("kitty");
  s.stressScore = 61;
  s.hrvMilliseconds = 41.25;
  s.sleepHours = 6.8;
  s.deepSleepHours = 1.1;
  s.coreSleepHours = 4.0;
  s.remSleepHours = 1.7;
  s.batteryPercent = 54;
  s.isCharging = false;
  s.watchBatteryPercent = 77;
  s.heartRateBPM = 72;
  s.restingHeartRateBPM = 61;
  s.todaySteps = 4321;
  s.stepGoal = 8000;
  // The fraction makes round trips prove that times aren't cut to whole seconds.
  s.lastHugSentAt = Instant::fromReferenceSeconds(725760123.456);
  s.lastHugNote = QStringLiteral("[water]🧋 记得喝口水");
  s.cityWeather = hangzhouWeather();
  s.updatedAt = Instant::fromReferenceSeconds(725760000);
  return s;
}

// No optional field present.
inline VitalSnapshot bareSnapshot() {
  // Starting from the full record keeps the required fields equal, so a full record whose four
  // optionals are nulled must compare equal to this one.
  VitalSnapshot s = fullSnapshot();
  s.watchBatteryPercent.reset();
  s.lastHugSentAt.reset();
  s.lastHugNote.reset();
  s.cityWeather.reset();
  return s;
}

}  // namespace duovella::testing
