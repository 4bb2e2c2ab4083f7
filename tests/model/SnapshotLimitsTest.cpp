/*
 * Checks how bounded() brings a snapshot within limits: numbers outside their range move to the
 * nearest end, a watch battery out of range is dropped, and texts are cut to a maximum length.
 * Coordinates pass through unchanged, because a separate rule, covered by the last test, decides
 * whether they lie on Earth.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "SnapshotFixtures.h"
#include "model/SnapshotLimits.h"

namespace duovella {
namespace {

using testing::fullSnapshot;

// One table row: set damages a fresh full snapshot and check looks at the bounded result. Using
// functions rather than values lets a row cover several fields of different types.
struct NumberCase {
  const char* name;
  std::function<void(VitalSnapshot&)> set;
  std::function<bool(const VitalSnapshot&)> check;
};

TEST(SnapshotLimits, NumbersOutsideTheirRangesAreClampedBeforeAnythingUsesThem) {
  constexpr qint64 kHuge = std::numeric_limits<qint64>::max();
  constexpr qint64 kTiny = std::numeric_limits<qint64>::min();
  // The rows give these ranges, ends included: stress 5 to 96, hrv 0 to 1000, each sleep figure 0
  // to 24, battery 0 to 100. NaN needs a row of its own because it compares false with both ends,
  // so plain clamping would let it through; it has to become 0.
  const NumberCase cases[] = {
      {"stress far above", [](VitalSnapshot& s) { s.stressScore = kHuge; },
       [](const VitalSnapshot& s) { return s.stressScore == 96; }},
      {"stress below", [](VitalSnapshot& s) { s.stressScore = -4; },
       [](const VitalSnapshot& s) { return s.stressScore == 5; }},
      {"hrv of 1e308", [](VitalSnapshot& s) { s.hrvMilliseconds = 1e308; },
       [](const VitalSnapshot& s) { return s.hrvMilliseconds == 1000; }},
      {"negative hrv", [](VitalSnapshot& s) { s.hrvMilliseconds = -1e308; },
       [](const VitalSnapshot& s) { return s.hrvMilliseconds == 0; }},
      {"nan hrv", [](VitalSnapshot& s) { s.hrvMilliseconds = std::numeric_limits<double>::quiet_NaN(); },
       [](const VitalSnapshot& s) { return s.hrvMilliseconds == 0; }},
      {"sleep beyond a day", [](VitalSnapshot& s) { s.sleepHours = 1e300; },
       [](const VitalSnapshot& s) { return s.sleepHours == 24; }},
      {"stages beyond a day",
       [](VitalSnapshot& s) {
         // Each stage is limited by itself and their sum isn't: two stages of 24 hours may stand
         // side by side.
         s.deepSleepHours = 30;
         s.coreSleepHours = -2;
         s.remSleepHours = std::numeric_limits<double>::infinity();
       },
       [](const VitalSnapshot& s) { return s.deepSleepHours == 24 && s.coreSleepHours == 0 && s.remSleepHours == 24; }},
      {"battery above full", [](VitalSnapshot& s) { s.batteryPercent = kHuge; },
       [](const VitalSnapshot& s) { return s.batteryPercent == 100; }},
      {"battery below empty", [](VitalSnapshot& s) { s.batteryPercent = kTiny; },
       [](const VitalSnapshot& s) { return s.batteryPercent == 0; }},
      {"watch battery out of range is dropped", [](VitalSnapshot& s) { s.watchBatteryPercent = 101; },
       [](const VitalSnapshot& s) { return !s.watchBatteryPercent; }},
      {"heart rates",
       [](VitalSnapshot& s) {
         s.heartRateBPM = kHuge;
         s.restingHeartRateBPM = -1;
       },
       [](const VitalSnapshot& s) { return s.heartRateBPM == 300 && s.restingHeartRateBPM == 0; }},
      {"steps and goal",
       [](VitalSnapshot& s) {
         s.todaySteps = kHuge;
         s.stepGoal = kTiny;
       },
       [](const VitalSnapshot& s) { return s.todaySteps == 1000000 && s.stepGoal == 0; }},
      {"values at the ends stay",
       [](VitalSnapshot& s) {
         // A value equal to a limit is still in range. This matters most for the watch battery,
         // where 100 has to stay although 101 is dropped altogether.
         s.stressScore = 5;
         s.hrvMilliseconds = 1000;
         s.batteryPercent = 0;
         s.watchBatteryPercent = 100;
         s.heartRateBPM = 300;
         s.todaySteps = 1000000;
       },
       [](const VitalSnapshot& s) {
         return s.stressScore == 5 && s.hrvMilliseconds == 1000 && s.batteryPercent == 0 &&
                s.watchBatteryPercent == 100 && s.heartRateBPM == 300 && s.todaySteps == 1000000;
       }},
      {"coordinates are kept for the lookup rule", [](VitalSnapshot& s) { s.cityWeather->latitude = 1e308; },
       [](const VitalSnapshot& s) { return s.cityWeather->latitude == 1e308; }},
  };
  for (const NumberCase& c : cases) {
    // Adds the row's name to a failure, which EXPECT_TRUE on a function result couldn't identify.
    // The snapshot is rebuilt for each row, so damage doesn't pile up.
    SCOPED_TRACE(c.name);
    VitalSnapshot s = fullSnapshot();
    c.set(s);
    EXPECT_TRUE(c.check(SnapshotLimits::bounded(s)));
  }
  // A record already within the limits has to come back unchanged.
  EXPECT_EQ(SnapshotLimits::bounded(fullSnapshot()), fullSnapshot());
}

TEST(SnapshotLimits, TextsAreCutToTheTablesLengths) {
  VitalSnapshot s = fullSnapshot();
  // Each text is longer than its own limit, for example 100 characters against 64 for the id and
  // 1000 against 500 for the emoji. The different letters would reveal a mix-up between fields.
  s.id = QString(100, u'd');
  s.displayName = QString(10 * 1024 * 1024, u'n');
  s.avatarEmoji = QString(1000, u'a');
  s.lastHugNote = QStringLiteral("[hug]") + QString(1000, u'h');
  s.cityWeather->cityName = QString(1000, u'c');
  const VitalSnapshot bounded = SnapshotLimits::bounded(s);
  EXPECT_EQ(bounded.id, QString(64, u'd'));
  EXPECT_EQ(bounded.displayName, QString(100, u'n'));
  EXPECT_EQ(bounded.avatarEmoji, QString(500, u'a'));
  // The tag counts towards the 500 characters: "[hug]" takes 5 and leaves room for 495 of the
  // rest.
  EXPECT_EQ(bounded.lastHugNote, QStringLiteral("[hug]") + QString(495, u'h'));
  EXPECT_EQ(bounded.cityWeather->cityName, QString(500, u'c'));
}

struct CoordinateCase {
  double latitude;
  double longitude;
  bool onEarth;
};

TEST(CityWeatherCoordinates, OnlyPlacesOnEarthCanBeLookedUp) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The ends belong to Earth: 90 and 180 pass, while 90.01 or -180.01 fail. Each refused row pairs
  // one bad coordinate with 0, so each axis is tested by itself. NaN has to be refused as well,
  // although a check for "below the minimum or above the maximum" would be false for it.
  const CoordinateCase cases[] = {
      {30.29, 120.16, true}, {90, 180, true},    {-90, -180, true}, {90.01, 0, false},    {0, -180.01, false},
      {1e308, 0, false},     {0, -1e308, false}, {nan, 0, false},   {0, INFINITY, false},
  };
  for (const CoordinateCase& c : cases) {
    CityWeatherSnapshot weather;
    weather.latitude = c.latitude;
    weather.longitude = c.longitude;
    EXPECT_EQ(weather.hasCoordinatesOnEarth(), c.onEarth) << c.latitude << ", " << c.longitude;
  }
}

}  // namespace
}  // namespace duovella
