/*
 * Pins down the score computed from an hrv value and an optional resting rate, and the four moods
 * that scores are sorted into. A table fixes worked results, a sweep over extreme input checks the
 * limits of 5 and 96, and the mood tests fix the band borders and the text form used in JSON.
 */
#include <gtest/gtest.h>

#include <QJsonValue>
#include <QSet>
#include <limits>

#include "model/StressCalculator.h"
#include "model/StressMood.h"

namespace duovella {
namespace {

struct ScoreCase {
  double hrv;
  std::optional<qint64> resting;
  qint64 expected;
};

TEST(StressCalculator, ComputesWorkedValues) {
  // The rows fit a line from 88 at an hrv of 15 to 14 at 110, flat beyond both ends, plus 0.35 for
  // each beat of resting rate above 65, limited to -8 and +10. For 68 and 60 that is 46.72 - 1.75
  // = 44.97, rounded to 45; for 10 and 100 it is 88 + 10 = 98, held to 96. A resting rate of 0 or
  // less counts as none.
  const ScoreCase cases[] = {
      {68, 60, 45},
      {88, 58, 29},
      {22, 76, 86},
      {60, std::nullopt, 53},
      {60, 0, 53},
      {60, -20, 53},
      {15, std::nullopt, 88},
      {15, 65, 88},
      {15.0001, std::nullopt, 88},
      {10, 100, 96},
      {110, 65, 14},
      {200, 40, 6},
      {200, std::nullopt, 14},
      {110, 36, 6},   // -10.15 limited to -8
      {60, 100, 63},  // +12.25 limited to +10
      {60, 1, 45},    // a resting rate of 1 counts: -22.4 limited to -8
      {1, 200, 96},
      {0, std::nullopt, 88},
      {-50, std::nullopt, 88},
      {110, 40, 6},  // 14 - 8.75 limited to -8 -> 6
      {110, 30, 6},
      {62.5, std::nullopt, 51},
      {110, 66, 14},  // 14.35
      {110, 70, 16},  // 15.75
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StressCalculator::calculateScore(c.hrv, c.resting), c.expected)
        << c.hrv << " / " << c.resting.value_or(-1);
  }
}

TEST(StressCalculator, StaysWithinLimitsForAnyInput) {
  // Converting NaN or an infinity to an integer is undefined in C++, so such input has to be dealt
  // with before the score becomes a qint64.
  const double hrvs[] = {-1e300,
                         -1,
                         0,
                         1,
                         14.9,
                         15,
                         16,
                         50,
                         109.9,
                         110,
                         111,
                         1e300,
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()};
  const std::optional<qint64> rests[] = {std::nullopt, std::numeric_limits<qint64>::min(), -1, 0, 1, 65,
                                         200,          std::numeric_limits<qint64>::max()};
  for (double h : hrvs) {
    for (auto r : rests) {
      const qint64 s = StressCalculator::calculateScore(h, r);
      EXPECT_GE(s, 5);
      EXPECT_LE(s, 96);
    }
  }
}

TEST(StressMood, UsesTheFourBands) {
  // Both sides of each border are listed: 32 and 33, 55 and 56, 75 and 76. Scores outside 5 to 96
  // still get a mood, that of the nearest band.
  const std::pair<qint64, StressMood> cases[] = {
      {std::numeric_limits<qint64>::min(), StressMood::relaxed},
      {-5, StressMood::relaxed},
      {28, StressMood::relaxed},
      {32, StressMood::relaxed},
      {33, StressMood::calm},
      {45, StressMood::calm},
      {55, StressMood::calm},
      {56, StressMood::busy},
      {75, StressMood::busy},
      {76, StressMood::needsHug},
      {96, StressMood::needsHug},
      {std::numeric_limits<qint64>::max(), StressMood::needsHug},
  };
  for (const auto& [score, mood] : cases) EXPECT_EQ(StressMood::from(score), mood) << score;
}

TEST(StressMood, RawValuesAndJson) {
  const QList<StressMood> all = StressMood::allCases();
  ASSERT_EQ(all.size(), 4);
  // The order matters: each text is paired by index with the mood that allCases() returns at that
  // place.
  const QStringList raws{"relaxed", "calm", "busy", "needsHug"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(all[i].rawValue(), raws[i]);
    EXPECT_EQ(StressMood::fromRawValue(raws[i]), all[i]);
    EXPECT_EQ(all[i].toJson(), QJsonValue(raws[i]));
    EXPECT_EQ(StressMood::fromJson(all[i].toJson()), all[i]);
  }
  // Matching is exact, so another case, an underscore or a leading space is refused.
  for (const char* bad : {"", "Calm", "needshug", "needs_hug", " calm"}) EXPECT_FALSE(StressMood::fromRawValue(bad));
  // 2 would be a valid index into the list, but a mood is read from its text alone.
  EXPECT_FALSE(StressMood::fromJson(QJsonValue(2)));
  EXPECT_EQ(QSet<StressMood>(all.begin(), all.end()).size(), 4);
}

}  // namespace
}  // namespace duovella
