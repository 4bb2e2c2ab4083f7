/*
 * These tests fix the texts that the snapshots produce for sleep length, time since the last sync,
 * temperature and weather. Each one fills a field or two of a default snapshot, calls the
 * formatter and compares the whole string, so spacing and padding count too. The current time is
 * passed in as an argument, which keeps the sync results independent of the clock.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/VitalSnapshot.h"

namespace duovella {
namespace {

struct SleepCase {
  double hours;
  const char* expected;
};

// These hours are absurd but still finite after multiplying by 60, so they are formatted instead
// of being treated as missing. The larger ones exceed a 64-bit integer as minutes, so the split
// into hours and minutes must not rely on such a conversion.
TEST(SleepDuration, StaysWellFormedForHugeStoredValues) {
  for (double hours : {1e15, 1e300, 1e306}) {
    VitalSnapshot s;
    s.sleepHours = hours;
    const QString text = s.formattedSleepDuration();
    EXPECT_TRUE(text.endsWith(QStringLiteral("m"))) << text.toStdString();
    // Takes the last word and drops its "m", so "7h 24m" gives 24. A remainder outside 0 to 59
    // would mean the split went wrong.
    const int minutes = text.section(u' ', -1).chopped(1).toInt();
    EXPECT_GE(minutes, 0);
    EXPECT_LT(minutes, 60);
  }
}

TEST(SleepDuration, FormatsHoursAndPaddedMinutes) {
  // Values up to and including 0.05 hours, and those that are not finite, read as no record. Above
  // that the total is rounded to whole minutes before it is split: 1.999 h is 119.94 min, rounds
  // to 120 and gives "2h 00m", where rounding after the split would give "1h 60m".
  const SleepCase cases[] = {
      {0, "暂无记录"},
      {0.05, "暂无记录"},
      {-3, "暂无记录"},
      {0.0501, "0h 03m"},
      {7.4, "7h 24m"},
      {1.999, "2h 00m"},
      {1.0, "1h 00m"},
      {0.99, "0h 59m"},
      {10.5, "10h 30m"},
      {25.25, "25h 15m"},
      {1.0 / 120, "暂无记录"},
      {0.075, "0h 05m"},  // 4.5 min rounds up
      {std::numeric_limits<double>::quiet_NaN(), "暂无记录"},
      {std::numeric_limits<double>::infinity(), "暂无记录"},
      {std::numeric_limits<double>::max(), "暂无记录"},  // overflows to infinite minutes
  };
  for (const auto& c : cases) {
    VitalSnapshot s;
    s.sleepHours = c.hours;
    EXPECT_EQ(s.formattedSleepDuration(), QString::fromUtf8(c.expected)) << c.hours;
  }
}

// Positive values lie in the past; a negative one puts the update in the future, as when two
// clocks disagree.
struct SyncCase {
  double secondsAgo;
  const char* expected;
};

TEST(RelativeSyncText, UsesSecondsMinutesAndHours) {
  const Instant now = Instant::fromReferenceSeconds(736228800.0);
  // Below 45 seconds, future times included, the text says just synced. From 45 seconds whole
  // minutes are counted by rounding down, so 45 to 59 give 0 minutes and 3599.9 gives 59. From
  // 3600 seconds it counts hours with no step to days: 400 days read as 9600 hours.
  const SyncCase cases[] = {
      {0, "刚刚同步"},          {44, "刚刚同步"},
      {44.999, "刚刚同步"},     {-60, "刚刚同步"},
      {45, "0 分钟前更新"},     {59, "0 分钟前更新"},
      {60, "1 分钟前更新"},     {180, "3 分钟前更新"},
      {3599, "59 分钟前更新"},  {3599.9, "59 分钟前更新"},
      {3600, "1 小时前更新"},   {7199, "1 小时前更新"},
      {90000, "25 小时前更新"}, {86400.0 * 400, "9600 小时前更新"},
  };
  for (const auto& c : cases) {
    VitalSnapshot s;
    // The fraction of a second has to survive this subtraction, because 44.999 and 45 fall on
    // different sides of the limit.
    s.updatedAt = now.addingSeconds(-c.secondsAgo);
    EXPECT_EQ(s.relativeSyncText(now), QString::fromUtf8(c.expected)) << c.secondsAgo;
  }
}

struct TemperatureCase {
  std::optional<double> celsius;
  const char* expected;
};

TEST(CityWeatherText, FormatsRoundedTemperature) {
  // Halves round away from zero: 12.5 gives 13 and -12.5 gives -13. A value such as -0.4 rounds to
  // zero and must print without a minus sign.
  const TemperatureCase cases[] = {
      {std::nullopt, "--°C"}, {12.5, "13°C"},   {-0.5, "-1°C"},  {-0.4, "0°C"},  {0.0, "0°C"},
      {12.0, "12°C"},         {-12.5, "-13°C"}, {36.49, "36°C"}, {-40, "-40°C"},
  };
  for (const auto& c : cases) {
    CityWeatherSnapshot w;
    w.temperatureCelsius = c.celsius;
    // The 999 only labels the missing temperature in a failure message; it does not reach the
    // formatter.
    EXPECT_EQ(w.formattedTemperature(), QString::fromUtf8(c.expected)) << c.celsius.value_or(999);
  }
}

struct ConditionCase {
  std::optional<qint64> code;
  bool isDay;
  const char16_t* emoji;
  const char* condition;
};

TEST(CityWeatherText, MapsWeatherCodesToEmojiAndCondition) {
  // The rows test both ends of each code range. Day or night changes emoji and text for code 0,
  // while the rows for 1 and 2 differ in emoji only. A missing code and an unknown one share the
  // same emoji but not the text, so the two cases must stay separate in the mapping.
  const ConditionCase cases[] = {
      {std::nullopt, true, u"\U0001F324\uFE0F", "实时天气"},
      {std::nullopt, false, u"\U0001F324\uFE0F", "实时天气"},
      {0, true, u"\u2600\uFE0F", "晴朗"},
      {0, false, u"\U0001F319", "晴夜"},
      {1, true, u"\u26C5\uFE0F", "多云"},
      {2, false, u"\u2601\uFE0F", "多云"},
      {3, true, u"\u2601\uFE0F", "阴天"},
      {3, false, u"\u2601\uFE0F", "阴天"},
      {45, true, u"\U0001F32B\uFE0F", "轻雾"},
      {48, false, u"\U0001F32B\uFE0F", "轻雾"},
      {51, true, u"\U0001F327\uFE0F", "细雨"},
      {57, true, u"\U0001F327\uFE0F", "细雨"},
      {61, true, u"\U0001F327\uFE0F", "有雨"},
      {67, true, u"\U0001F327\uFE0F", "有雨"},
      {80, true, u"\U0001F327\uFE0F", "有雨"},
      {82, false, u"\U0001F327\uFE0F", "有雨"},
      {71, true, u"\u2744\uFE0F", "降雪"},
      {77, true, u"\u2744\uFE0F", "降雪"},
      {85, true, u"\u2744\uFE0F", "降雪"},
      {86, true, u"\u2744\uFE0F", "降雪"},
      {95, true, u"\u26C8\uFE0F", "雷阵雨"},
      {99, false, u"\u26C8\uFE0F", "雷阵雨"},
      // Gaps and values outside every range.
      {4, true, u"\U0001F324\uFE0F", "多云"},
      {50, true, u"\U0001F324\uFE0F", "多云"},
      {58, true, u"\U0001F324\uFE0F", "多云"},
      {68, true, u"\U0001F324\uFE0F", "多云"},
      {83, true, u"\U0001F324\uFE0F", "多云"},
      {84, true, u"\U0001F324\uFE0F", "多云"},
      {100, true, u"\U0001F324\uFE0F", "多云"},
      {-1, false, u"\U0001F324\uFE0F", "多云"},
      {std::numeric_limits<qint64>::min(), true, u"\U0001F324\uFE0F", "多云"},
  };
  for (const auto& c : cases) {
    CityWeatherSnapshot w;
    w.weatherCode = c.code;
    w.isDay = c.isDay;
    const std::string label = std::to_string(c.code.value_or(-999)) + (c.isDay ? " day" : " night");
    EXPECT_EQ(w.weatherEmoji(), QString::fromUtf16(c.emoji)) << label;
    EXPECT_EQ(w.conditionText(), QString::fromUtf8(c.condition)) << label;
  }
}

// Temperature and weather code are independent: a missing temperature shows its placeholder and
// does not hide the emoji for the code.
TEST(CityWeatherText, CodeWithoutTemperatureShowsPlaceholderBesideEmoji) {
  CityWeatherSnapshot w;
  w.weatherCode = 95;
  EXPECT_EQ(w.formattedTemperature(), QStringLiteral("--°C"));
  EXPECT_EQ(w.weatherEmoji(), QString::fromUtf16(u"\u26C8\uFE0F"));
}

}  // namespace
}  // namespace duovella
