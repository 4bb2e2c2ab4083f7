// Interval merging and the per-window sleep figures.

#include <gtest/gtest.h>

#include "services/HealthKitService.h"

namespace duovella {
namespace {

using Breakdown = HealthKitService::SleepBreakdown;
using Interval = HealthKitService::DateInterval;
using Sample = HealthKitService::SleepSample;

// Hours after an arbitrary midnight.
Instant h(double hours) { return Instant::fromReferenceSeconds(800000000.0 + hours * 3600.0); }
// Hours may go below 0 or past 24 to cross midnight: span(23, 31) runs from 23:00 to 07:00 the
// next day, 8 hours.
Interval span(double from, double to) { return Interval{h(from), h(to)}; }

struct MergeCase {
  const char* name;
  std::vector<Interval> intervals;
  // Expected length in hours; the test multiplies it by 3600 because mergedDuration answers in
  // seconds.
  double hours;
};

class MergedDurationTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergedDurationTest, LengthOfTheUnion) {
  EXPECT_DOUBLE_EQ(HealthKitService::mergedDuration(GetParam().intervals), GetParam().hours * 3600.0);
}

// Expected hours count covered time once. In Unsorted, 1–2, 1.5–3.5 and 3–5 join into 1–5, so 4
// hours; in ExtendsAcrossSeveral, 0.5–6 swallows 2–3 and stretches 0–1 to 0–6, and 7–8 adds one
// more, so 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergedDurationTest,
    ::testing::Values(MergeCase{"Empty", {}, 0}, MergeCase{"Single", {span(23, 31)}, 8},
                      MergeCase{"SameTwiceCountsOnce", {span(23, 31), span(23, 31)}, 8},
                      MergeCase{"TouchingMerge", {span(23, 25), span(25, 27)}, 4},
                      MergeCase{"Overlapping", {span(23, 26), span(25, 28)}, 5},
                      MergeCase{"Nested", {span(22, 30), span(23, 24)}, 8},
                      MergeCase{"Disjoint", {span(1, 2), span(3, 5)}, 3},
                      // Unsorted input: a later interval listed first must not hide an earlier overlap.
                      MergeCase{"Unsorted", {span(3, 5), span(1, 2), span(1.5, 3.5)}, 4},
                      MergeCase{"ExtendsAcrossSeveral", {span(0, 1), span(0.5, 6), span(2, 3), span(7, 8)}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

struct BreakdownCase {
  // Becomes part of the test's name through the lambda at the end of the list, so it must be
  // unique and hold only letters, digits and underscores, as GoogleTest demands.
  const char* name;
  std::vector<Sample> samples;
  Interval window;
  Breakdown expected;
};

class ComputeSleepBreakdownTest : public ::testing::TestWithParam<BreakdownCase> {};

// Compares with a tolerance because scaled stages such as 3 * 8 / 9 have no exact binary value,
// and another order of the same arithmetic may differ in the last bits.
TEST_P(ComputeSleepBreakdownTest, Figures) {
  const Breakdown got = HealthKitService::computeSleepBreakdown(GetParam().samples, GetParam().window);
  const Breakdown& want = GetParam().expected;
  EXPECT_NEAR(got.totalHours, want.totalHours, 1e-9);
  EXPECT_NEAR(got.deepHours, want.deepHours, 1e-9);
  EXPECT_NEAR(got.coreHours, want.coreHours, 1e-9);
  EXPECT_NEAR(got.remHours, want.remHours, 1e-9);
}

// The cases fix what each value does: 1 adds to the total alone, 3, 4 and 5 add to the total and
// to one stage each, and 0, 2, 6 and -1 add nothing.
Sample s(double from, double to, int value) { return Sample{h(from), h(to), value}; }

// Samples are clipped to the window, and stages shrink only when their sum exceeds the total. In
// StagesScaledToTotal they last 4, 3 and 2 hours, with 2–3 covered twice, so 9 against 8; after
// scaling they add up to 8 again. In StagesBelowTotalStay, 1 + 2 is under 8, so both stay as they
// are. An empty or reversed window must give zeros, not negative hours.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeSleepBreakdownTest,
    ::testing::Values(
        // 22:00 to 02:00 against a window that starts at midnight: only 00:00–02:00 counts.
        BreakdownCase{"ClippedToWindowStart", {s(-2, 2, 1)}, span(0, 14), {2, 0, 0, 0}},
        BreakdownCase{"ClippedToWindowEnd", {s(13, 15, 3)}, span(0, 14), {1, 0, 1, 0}},
        BreakdownCase{"OutsideWindowIgnored", {s(15, 15.75, 1)}, span(-6, 14), {0, 0, 0, 0}},
        BreakdownCase{"TwoSourcesSameNight", {s(-1, 7, 1), s(-1, 7, 1)}, span(-6, 14), {8, 0, 0, 0}},
        BreakdownCase{"StagesCountAsSleep", {s(0, 1, 3), s(1, 2, 4), s(2, 3, 5)}, span(-6, 14), {3, 1, 1, 1}},
        // Total 8 h; the stage lists merge to 9 h together (overlapping sources), so each is scaled by 8/9.
        BreakdownCase{"StagesScaledToTotal",
                      {s(-1, 7, 1), s(-1, 3, 3), s(2, 5, 4), s(5, 7, 5)},
                      span(-6, 14),
                      {8, 3.0 * 8 / 9, 4.0 * 8 / 9, 2.0 * 8 / 9}},
        BreakdownCase{"StagesBelowTotalStay", {s(-1, 7, 1), s(0, 1, 4), s(1, 3, 3)}, span(-6, 14), {8, 1, 2, 0}},
        BreakdownCase{"InBedAndAwakeAlone", {s(-2, 8, 0), s(3, 4, 2)}, span(-6, 14), {0, 0, 0, 0}},
        BreakdownCase{"InBedDoesNotAddToAsleep", {s(-2, 8, 0), s(0, 6, 1)}, span(-6, 14), {6, 0, 0, 0}},
        BreakdownCase{"UnknownValuesIgnored", {s(0, 2, 6), s(0, 1, -1)}, span(-6, 14), {0, 0, 0, 0}},
        BreakdownCase{"EmptyWindow", {s(0, 2, 1)}, span(1, 1), {0, 0, 0, 0}},
        BreakdownCase{"ReversedWindow", {s(0, 2, 1)}, span(2, 1), {0, 0, 0, 0}},
        BreakdownCase{"ZeroLengthSampleSkipped", {s(1, 1, 4)}, span(0, 2), {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duovella
