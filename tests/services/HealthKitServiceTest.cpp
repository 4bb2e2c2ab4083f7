// The combined health reading, last night's sleep window, authorisation and the observers, on a
// fake health store.

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <ctime>

#include "platform/testing/FakePlatform.h"
#include "services/HealthKitService.h"

namespace duovella {
namespace {

using DataType = HealthStore::DataType;
using Reading = HealthKitService::HealthReading;

// Reads the given time in the process's current local zone, so the same call means a different
// instant once a test changes TZ.
Instant local(int year, int month, int day, int hour, int minute = 0) {
  return Instant::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

class HealthKitServiceTest : public ::testing::Test {
 protected:
  void at(Instant now) { phone.clock().setNow(now); }
  // Runs the coroutine to its end and returns the result. It must not be used while the store is
  // held, because nothing would then release the answer it waits for.
  Reading read() { return QCoro::waitFor(service.fetchLatestReading()); }
  void quantity(DataType type, Instant start, Instant end, double value) {
    store().addQuantitySample(type, start, end, value);
  }
  // The default value is sleep without a stage, enough for the tests that look only at the total
  // hours.
  void sleep(Instant start, Instant end, int value = HealthStore::AsleepUnspecified) {
    store().addCategorySample(DataType::SleepAnalysis, start, end, value);
  }
  FakeHealthStore& store() { return phone.health(); }

  // Declared before the service, which is built from it. Members are destroyed in reverse order,
  // so the service goes first and its platform outlives it.
  FakePlatform phone;
  HealthKitService service{phone.platform()};
};

// ---- quantities ----

struct QuantityCase {
  const char* name;
  DataType type;
  // A fraction of an hour is allowed, so a case can sit just past a limit: 24.1 is six minutes
  // over a day.
  double ageHours;  // when the sample started, before now
  double value;
  // This and the two fields below are the expected results. All three are compared in every case,
  // so an empty one means that the reading must not have that field.
  std::optional<double> hrv;
  std::optional<qint64> heartRate;
  std::optional<qint64> resting;
};

class QuantityReadTest : public HealthKitServiceTest, public ::testing::WithParamInterface<QuantityCase> {};

TEST_P(QuantityReadTest, AgeLimitAndRounding) {
  const QuantityCase& c = GetParam();
  const Instant now = local(2024, 5, 2, 9);
  at(now);
  // The age becomes a start time, since the start decides whether a sample counts. For 24.1 hours
  // this is 86,760 seconds before now, 360 more than a day.
  const Instant start = now.addingSeconds(-c.ageHours * 3600);
  quantity(c.type, start, start.addingSeconds(60), c.value);
  const Reading reading = read();
  // Checking all three fields also shows that a sample of one type does not leak into another
  // field. HRV is compared exactly because it is passed on unrounded.
  EXPECT_EQ(reading.hrvMilliseconds, c.hrv);
  EXPECT_EQ(reading.heartRateBPM, c.heartRate);
  EXPECT_EQ(reading.restingHeartRateBPM, c.resting);
}

// The ages lie on either side of each type's limit: 24 hours for heart rate, 36 for HRV and 48 for
// resting heart rate. The halves are chosen with an even number below them: rounding half to even
// would turn 72.5 into 72 and 58.5 into 58, while the expected results are 73 and 59.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuantityReadTest,
    ::testing::Values(QuantityCase{"HeartRateHalfRoundsUp", DataType::HeartRate, 1, 72.5, {}, 73, {}},
                      QuantityCase{"HeartRateBelowHalfRoundsDown", DataType::HeartRate, 1, 72.4, {}, 72, {}},
                      QuantityCase{"HeartRateOlderThanADay", DataType::HeartRate, 24.1, 72, {}, {}, {}},
                      QuantityCase{"HrvKeptAsStored", DataType::HeartRateVariabilitySDNN, 35, 41.37, 41.37, {}, {}},
                      QuantityCase{"HrvOlderThan36Hours", DataType::HeartRateVariabilitySDNN, 37, 41.37, {}, {}, {}},
                      QuantityCase{"RestingAt47Hours", DataType::RestingHeartRate, 47, 58.5, {}, {}, 59},
                      QuantityCase{"RestingOlderThan48Hours", DataType::RestingHeartRate, 48.5, 58, {}, {}, {}},
                      // A sample that starts before the window does not count, even when it ends inside it.
                      QuantityCase{"StartBeforeWindowEvenIfEndInside", DataType::HeartRate, 24.5, 80, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The newest sample is the one that ended last. The first sample started three hours ago but ended
// ten minutes ago. The second started later, one hour ago, but ended thirty minutes ago, so
// picking by start would give 99.
TEST_F(HealthKitServiceTest, LaterEndWinsOverLaterStart) {
  const Instant now = local(2024, 5, 2, 9);
  at(now);
  quantity(DataType::HeartRate, now.addingSeconds(-3 * 3600), now.addingSeconds(-600), 61);  // ends last
  quantity(DataType::HeartRate, now.addingSeconds(-3600), now.addingSeconds(-1800), 99);
  EXPECT_EQ(read().heartRateBPM, 61);
}

// A sample belongs to the day in which it starts, and one starting exactly at midnight counts. The
// 1000 steps that began at 23:50 are left out whole, not shared between the days. The rest is
// summed before rounding: 120.4 + 3000.2 = 3120.6 gives 3121, while rounding each sample first
// would give 3120.
TEST_F(HealthKitServiceTest, StepsSinceLocalMidnight) {
  at(local(2024, 5, 2, 9));
  quantity(DataType::StepCount, local(2024, 5, 1, 23, 50), local(2024, 5, 2, 0, 5), 1000);  // started yesterday
  quantity(DataType::StepCount, local(2024, 5, 2, 0, 0), local(2024, 5, 2, 0, 10), 120.4);
  quantity(DataType::StepCount, local(2024, 5, 2, 8, 0), local(2024, 5, 2, 8, 30), 3000.2);
  EXPECT_EQ(read().todaySteps, 3121);
}

// Yesterday's sample shows that the store holds steps, yet none start today. The field must then
// be empty, so that a caller can tell "no data" from a measured zero.
TEST_F(HealthKitServiceTest, NoStepsTodayIsAbsentNotZero) {
  at(local(2024, 5, 2, 9));
  quantity(DataType::StepCount, local(2024, 5, 1, 20, 0), local(2024, 5, 1, 21, 0), 5000);
  EXPECT_EQ(read().todaySteps, std::nullopt);
}

// Comparing with a default-built reading covers every field that its equality looks at, so a field
// that gains another default on only one path shows up here.
TEST_F(HealthKitServiceTest, EmptyStoreGivesTheEmptyReading) {
  at(local(2024, 5, 2, 9));
  EXPECT_EQ(read(), Reading{});
}

// The stored heart rate is recent enough to count, so only the availability check can keep it out
// of the reading. The empty query list shows that the check comes before any query.
TEST_F(HealthKitServiceTest, UnavailableStoreIsNeverQueried) {
  at(local(2024, 5, 2, 9));
  quantity(DataType::HeartRate, local(2024, 5, 2, 8), local(2024, 5, 2, 8), 70);
  store().setAvailable(false);
  EXPECT_EQ(read(), Reading{});
  EXPECT_TRUE(store().queries().isEmpty());
}

// The reads are independent: an error in one must not discard the others. Without the errors the
// same data would give a heart rate of 70 and eight hours of sleep.
TEST_F(HealthKitServiceTest, FailedQueryLeavesOnlyItsFieldAbsent) {
  at(local(2024, 5, 2, 9));
  quantity(DataType::HeartRate, local(2024, 5, 2, 8), local(2024, 5, 2, 8), 70);
  quantity(DataType::RestingHeartRate, local(2024, 5, 2, 7), local(2024, 5, 2, 7), 55);
  quantity(DataType::StepCount, local(2024, 5, 2, 7), local(2024, 5, 2, 8), 500);
  sleep(local(2024, 5, 1, 23), local(2024, 5, 2, 7));
  store().setQueryError(DataType::HeartRate, QStringLiteral("boom"));
  store().setQueryError(DataType::SleepAnalysis, QStringLiteral("boom"));
  const Reading reading = read();
  EXPECT_EQ(reading.heartRateBPM, std::nullopt);
  EXPECT_EQ(reading.sleepHours, std::nullopt);
  // The stage hours are plain numbers, not optionals, so a failed sleep query shows as 0 here.
  // Only sleepHours tells whether there was any sleep data.
  EXPECT_EQ(reading.deepSleepHours, 0);
  EXPECT_EQ(reading.restingHeartRateBPM, 55);
  EXPECT_EQ(reading.todaySteps, 500);
}

// A type the store does not support is left out of both the queries and the authorisation list,
// even though a sample of it is stored.
TEST_F(HealthKitServiceTest, TypesTheStoreDoesNotOfferAreNeitherRequestedNorRead) {
  at(local(2024, 5, 2, 9));
  store().setSupported(DataType::RestingHeartRate, false);
  quantity(DataType::RestingHeartRate, local(2024, 5, 2, 7), local(2024, 5, 2, 7), 55);
  // This read has to come before the loop, which inspects the queries it leaves behind.
  EXPECT_EQ(read().restingHeartRateBPM, std::nullopt);
  for (const auto& query : store().queries()) EXPECT_NE(query.type, DataType::RestingHeartRate);
  const auto types = service.readTypes();
  // The comparison is by position, so it fixes the order of the list as well as its contents.
  EXPECT_EQ(types, (std::vector<DataType>{DataType::HeartRateVariabilitySDNN, DataType::HeartRate, DataType::StepCount,
                                          DataType::SleepAnalysis}));
}

TEST_F(HealthKitServiceTest, FiveReadsAreInFlightTogether) {
  at(local(2024, 5, 2, 9));
  quantity(DataType::HeartRate, local(2024, 5, 2, 8), local(2024, 5, 2, 8), 70);
  // While held, the store records queries but does not answer them. Reads awaited one after
  // another would therefore stop at the first query, and the count below would be 1, not 5.
  store().hold();
  auto task = service.fetchLatestReading();
  // Every query is issued before the first one is answered.
  EXPECT_EQ(store().queries().size(), 5);
  EXPECT_FALSE(task.isReady());
  // The answers must be let go before the wait below, or the task would never finish.
  store().release();
  const Reading reading = QCoro::waitFor(task);
  EXPECT_EQ(reading.heartRateBPM, 70);
}

// ---- last night's sleep ----

struct NightCase {
  const char* name;
  // The current time decides which stretches of sleep are candidates, so each case sets its own.
  Instant now;
  // Start and end of each stretch, stored as sleep without a stage.
  std::vector<std::pair<Instant, Instant>> asleep;
  // Empty when the reading must have no sleep hours at all.
  std::optional<double> hours;
};

class LastNightTest : public HealthKitServiceTest, public ::testing::WithParamInterface<NightCase> {};

TEST_P(LastNightTest, ChosenWindow) {
  const NightCase& c = GetParam();
  at(c.now);
  for (const auto& [from, to] : c.asleep) sleep(from, to);
  const std::optional<double> hours = read().sleepHours;
  // Both sides must agree on being present before either is dereferenced. The assertion ends the
  // test here if only one has a value.
  ASSERT_EQ(hours.has_value(), c.hours.has_value());
  if (hours) EXPECT_NEAR(*hours, *c.hours, 1e-9);
}

// A night runs from 18:00 to 14:00 the next day and is cut at now: sleep from 23:00 to 07:00 read
// at 05:00 gives 6 hours. That is why the 15:00 nap does not raise 7 to 7.75. After 18:00 a new
// evening window opens. Its nap from 18:15 to 19:45 replaces last night with 1.5 hours, while an
// empty evening leaves last night's 7 in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastNightTest,
    ::testing::Values(
        NightCase{"MorningAfterANight", local(2024, 5, 2, 9), {{local(2024, 5, 1, 23, 30), local(2024, 5, 2, 7)}}, 7.5},
        // At 01:00 one hour since midnight is too little: the previous night is shown.
        NightCase{"ShortPrimaryFallsBack",
                  local(2024, 5, 2, 1),
                  {{local(2024, 5, 2, 0), local(2024, 5, 2, 1)}, {local(2024, 4, 30, 23), local(2024, 5, 1, 6)}},
                  7.0},
        NightCase{"ShortPrimaryKeptWithoutAPreviousNight",
                  local(2024, 5, 2, 1),
                  {{local(2024, 5, 2, 0), local(2024, 5, 2, 1)}},
                  1.0},
        NightCase{"EveningWithoutNapShowsLastNight",
                  local(2024, 5, 2, 20),
                  {{local(2024, 5, 1, 23), local(2024, 5, 2, 6)}},
                  7.0},
        NightCase{
            "EveningNapOfOneAndAHalfHoursWins",
            local(2024, 5, 2, 20),
            {{local(2024, 5, 1, 23), local(2024, 5, 2, 6)}, {local(2024, 5, 2, 18, 15), local(2024, 5, 2, 19, 45)}},
            1.5},
        NightCase{"AfternoonNapAfterTwoDoesNotCount",
                  local(2024, 5, 2, 16),
                  {{local(2024, 5, 1, 23), local(2024, 5, 2, 6)}, {local(2024, 5, 2, 15), local(2024, 5, 2, 15, 45)}},
                  7.0},
        NightCase{"PrimaryCutAtNow", local(2024, 5, 2, 5), {{local(2024, 5, 1, 23), local(2024, 5, 2, 7)}}, 6.0},
        NightCase{"NoSleepAtAll", local(2024, 5, 2, 9), {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// One query has to cover every window that may be chosen. On 2 May the earliest is the fallback
// night, which begins at 18:00 on 30 April, so the range starts there and ends at now.
TEST_F(HealthKitServiceTest, OneSleepQueryFromTheFallbackStartToNow) {
  const Instant now = local(2024, 5, 2, 9);
  at(now);
  read();
  int sleepQueries = 0;
  for (const auto& query : store().queries()) {
    if (query.type != DataType::SleepAnalysis) continue;
    ++sleepQueries;
    EXPECT_EQ(query.start, local(2024, 4, 30, 18));
    EXPECT_EQ(query.end, now);
  }
  // Without this count the test would also pass if no sleep query were made, as the checks in the
  // loop would never run.
  EXPECT_EQ(sleepQueries, 1);
}

// The stages add up to the total: 2 hours core + 1 deep + 0.5 REM = 3.5.
TEST_F(HealthKitServiceTest, StageHoursComeFromTheChosenNight) {
  at(local(2024, 5, 2, 9));
  sleep(local(2024, 5, 1, 23), local(2024, 5, 2, 1), HealthStore::AsleepCore);
  sleep(local(2024, 5, 2, 1), local(2024, 5, 2, 2), HealthStore::AsleepDeep);
  sleep(local(2024, 5, 2, 2), local(2024, 5, 2, 2, 30), HealthStore::AsleepREM);
  // Time in bed overlaps all the stages and lasts 4.5 hours, but it is not sleep and must add
  // nothing to the total.
  sleep(local(2024, 5, 1, 22, 30), local(2024, 5, 2, 3), HealthStore::InBed);
  const Reading reading = read();
  ASSERT_TRUE(reading.sleepHours);
  EXPECT_DOUBLE_EQ(*reading.sleepHours, 3.5);
  EXPECT_DOUBLE_EQ(reading.coreSleepHours, 2);
  EXPECT_DOUBLE_EQ(reading.deepSleepHours, 1);
  EXPECT_DOUBLE_EQ(reading.remSleepHours, 0.5);
}

// Days keep their wall-clock start across a daylight-saving change; the 18 and 14 hours are elapsed.
class DaylightSavingTest : public HealthKitServiceTest {
 protected:
  // TZ belongs to the whole process, so TearDown has to undo the change or later tests would run
  // on New York time. The tzset call makes the C library read the variable again. The service
  // already exists when this runs, so it must not rely on a zone remembered from its construction.
  void SetUp() override {
    saved_ = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    tzset();
  }
  void TearDown() override {
    qputenv("TZ", saved_);
    tzset();
  }
  QByteArray saved_;
};

// The night gives 6 hours and the nap 40 minutes, 6.67 in all. Ending the night at 14:00 on the
// clock would lose the nap, and opening the evening at 18:00 would put the last half hour up for
// choice.
TEST_F(DaylightSavingTest, SpringForwardDayShiftsTheHourMarks) {
  // 2024-03-10: clocks jump from 02:00 to 03:00, so midnight + 14 h is 15:00 and + 18 h is 19:00.
  at(local(2024, 3, 10, 18, 30));
  sleep(local(2024, 3, 9, 23), local(2024, 3, 10, 6));            // 6 h of elapsed time across the jump
  sleep(local(2024, 3, 10, 14, 10), local(2024, 3, 10, 14, 50));  // counts: before midnight + 14 h
  sleep(local(2024, 3, 10, 18), local(2024, 3, 10, 18, 30));      // not yet the evening window
  const Reading reading = read();
  ASSERT_TRUE(reading.sleepHours);
  EXPECT_NEAR(*reading.sleepHours, 6.0 + 40.0 / 60, 1e-9);
  for (const auto& query : store().queries())
    if (query.type == DataType::SleepAnalysis) EXPECT_EQ(query.start, local(2024, 3, 8, 18));
}

// Noon is 13 elapsed hours after midnight on this day. Going back 12 hours from now would land on
// 01:00 and miss the 250 steps that start at 00:00, while the 800 from the evening before must
// stay out.
TEST_F(DaylightSavingTest, StepsCountFromLocalMidnightAfterFallBack) {
  // 2024-11-03: 02:00 happens twice; the day still starts at local midnight (EDT).
  at(local(2024, 11, 3, 12));
  quantity(DataType::StepCount, local(2024, 11, 2, 23, 30), local(2024, 11, 2, 23, 59), 800);
  quantity(DataType::StepCount, local(2024, 11, 3, 0, 0), local(2024, 11, 3, 0, 30), 250);
  EXPECT_EQ(read().todaySteps, 250);
}

// ---- authorisation ----

TEST_F(HealthKitServiceTest, AuthorisationErrorReachesTheCaller) {
  store().setAuthorizationError(QStringLiteral("用户未授权"));
  // The result is an optional error text: a value is the store's own message, passed on unchanged,
  // and an empty one means success.
  EXPECT_EQ(QCoro::waitFor(service.requestReadAuthorization()), QStringLiteral("用户未授权"));
  ASSERT_EQ(store().authorizationRequests().size(), 1);
  // The request must ask for exactly the types that the service later reads, in the same order.
  EXPECT_EQ(store().authorizationRequests().front(), service.readTypes());
}

// Holding the store separates asking from answering: the task may not report success while the
// user's answer is outstanding.
TEST_F(HealthKitServiceTest, AuthorisationSucceedsAfterTheAnswer) {
  store().hold();
  auto request = service.requestReadAuthorization();
  EXPECT_FALSE(request.isReady());
  store().release();
  EXPECT_EQ(QCoro::waitFor(request), std::nullopt);
}

TEST_F(HealthKitServiceTest, AuthorisationWithoutHealthDataReturnsAtOnce) {
  store().setAvailable(false);
  // This error would reach the caller if the store were asked, so an empty result below shows that
  // it was not.
  store().setAuthorizationError(QStringLiteral("never asked"));
  EXPECT_EQ(QCoro::waitFor(service.requestReadAuthorization()), std::nullopt);
  EXPECT_TRUE(store().authorizationRequests().isEmpty());
}

// ---- observers ----

class ObserverTest : public HealthKitServiceTest {
 protected:
  // Builds an action that counts its finished runs, after a pause on the fake clock if seconds is
  // positive. The counter is held by reference, so the caller's variable must outlive every run.
  HealthKitService::UpdateAction counting(int& runs, double seconds = 0) {
    Clock* clock = phone.platform().clock;
    return [&runs, clock, seconds]() -> QCoro::Task<void> {
      // The coroutine is a lambda without captures that takes its values as parameters. Parameters
      // are copied into the coroutine frame, while captures would stay in the closure and dangle
      // if that were destroyed during the sleep.
      return [](int& runs, Clock* clock, double seconds) -> QCoro::Task<void> {
        // With zero seconds nothing suspends, so the run is counted before the call returns.
        if (seconds > 0) co_await clock->sleep(seconds);
        ++runs;
      }(runs, clock, seconds);
    };
  }
};

// The second start must change nothing: no further observers, and the action given first stays the
// one that runs.
TEST_F(ObserverTest, StartedOnceInOrderWithHourlyDelivery) {
  int first = 0, second = 0;
  service.startBackgroundObserversIfNeeded(counting(first));
  service.startBackgroundObserversIfNeeded(counting(second));
  const QList<DataType> expected{DataType::HeartRateVariabilitySDNN, DataType::SleepAnalysis, DataType::HeartRate};
  EXPECT_EQ(store().executedObserverTypes(), expected);
  EXPECT_EQ(service.activeObserverQueryCount(), 3u);
  EXPECT_EQ(store().liveObserverCount(), 3);
  // Asserted, not just expected, because the loop below indexes the list up to 2.
  ASSERT_EQ(store().backgroundDeliveries().size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store().backgroundDeliveries()[i].type, expected[i]);
    EXPECT_EQ(store().backgroundDeliveries()[i].frequency, HealthStore::UpdateFrequency::Hourly);
  }
  EXPECT_EQ(store().deliverUpdate(DataType::SleepAnalysis), 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// The remaining types keep their order when one is left out.
TEST_F(ObserverTest, UnofferedTypeIsSkipped) {
  int runs = 0;
  store().setSupported(DataType::SleepAnalysis, false);
  service.startBackgroundObserversIfNeeded(counting(runs));
  EXPECT_EQ(store().executedObserverTypes(),
            (QList<DataType>{DataType::HeartRateVariabilitySDNN, DataType::HeartRate}));
}

// A start that finds no health data must not mark the observers as started, or the second call
// would be taken for a repeat and do nothing.
TEST_F(ObserverTest, NothingWithoutHealthDataAndALaterStartStillWorks) {
  int runs = 0;
  store().setAvailable(false);
  service.startBackgroundObserversIfNeeded(counting(runs));
  EXPECT_FALSE(service.hasStartedBackgroundObservers());
  EXPECT_TRUE(store().executedObserverTypes().isEmpty());
  store().setAvailable(true);
  service.startBackgroundObserversIfNeeded(counting(runs));
  EXPECT_EQ(store().executedObserverTypes().size(), 3);
}

// The store waits to be told that an update was handled, so the completion has to be reported on
// the error path too, even though there is nothing to refresh.
TEST_F(ObserverTest, UpdateWithErrorCompletesWithoutTheAction) {
  int runs = 0;
  service.startBackgroundObserversIfNeeded(counting(runs));
  store().deliverUpdate(DataType::HeartRate, QStringLiteral("store error"));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(store().completedUpdates(), 1);
}

TEST_F(ObserverTest, UpdateCompletesOnlyAfterTheActionFinished) {
  int runs = 0;
  // The action now takes 30 seconds of fake time, which leaves a gap between the delivery and its
  // end.
  service.startBackgroundObserversIfNeeded(counting(runs, 30));
  store().deliverUpdate(DataType::HeartRateVariabilitySDNN);
  EXPECT_EQ(store().completedUpdates(), 0);
  // One second short of the end: neither the action nor the update may be complete yet.
  phone.clock().advance(29);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(store().completedUpdates(), 0);
  phone.clock().advance(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(store().completedUpdates(), 1);
}

struct LaunchCase {
  const char* name;
  // Empty means that the preference was never stored, which is not the same input as a stored
  // false.
  std::optional<bool> preference;
  bool started;
};

class LaunchObserverTest : public ObserverTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchObserverTest, StartsOnlyWhenLiveHealthDataWasChosen) {
  // The key is written only when the case has a value, so "NeverChosen" really runs with the key
  // missing.
  if (GetParam().preference)
    phone.preferences().setBoolean(QStringLiteral("duovella.prefer_live_healthkit"), *GetParam().preference);
  int runs = 0;
  service.registerLaunchObserversIfAuthorized(counting(runs));
  EXPECT_EQ(service.hasStartedBackgroundObservers(), GetParam().started);
  EXPECT_EQ(store().executedObserverTypes().size(), GetParam().started ? 3 : 0);
  // Delivered in every case: without observers the update must reach nobody and leave the counter
  // at 0.
  store().deliverUpdate(DataType::HeartRate);
  EXPECT_EQ(runs, GetParam().started ? 1 : 0);
}

// A stored false and a missing key must behave alike: observing in the background needs an
// explicit yes.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchObserverTest,
                         ::testing::Values(LaunchCase{"Chosen", true, true}, LaunchCase{"TurnedOff", false, false},
                                           LaunchCase{"NeverChosen", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duovella
