/*
 * Reads heart, step and sleep figures from the platform's health store and runs an action when
 * that data changes. fetchLatestReading() starts five reads that share the store and the clock,
 * then folds their results into one reading, where a failed read leaves its fields absent or zero.
 * Sleep takes a longer path: one query covers two nights, each night's window is clipped, merged
 * and totalled, and one of the two is chosen. The observers start at most once per service,
 * guarded by a flag.
 */
#include "services/HealthKitService.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "model/CoupleProfileStore.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace duovella {

namespace {

using DataType = HealthStore::DataType;
using Unit = HealthStore::Unit;

constexpr double kHour = 3600.0;
// A primary window with less sleep than this is taken as not yet the night.
constexpr double kPrimaryMinimumHours = 1.5;

// Halves away from zero; absent for values no 64-bit integer holds.
std::optional<qint64> roundedCount(const std::optional<double>& value) {
  if (!value || !std::isfinite(*value)) return std::nullopt;
  const double rounded = std::round(*value);
  // Checked before the cast, since converting a double outside the 64-bit range is undefined
  // behaviour; 72.5 passes and becomes 73.
  if (std::fabs(rounded) >= 9.2e18) return std::nullopt;
  return static_cast<qint64>(rounded);
}

Instant startOfDay(const QDate& day) { return Instant::fromDateTime(day.startOfDay(Qt::LocalTime)); }

// Calendar arithmetic in the user's time zone: days keep the wall-clock time, hours are elapsed time.
Instant addingHours(const QDateTime& dayStart, int hours) {
  // The hours are elapsed seconds, so on a day when the clocks skip an hour at 02:00, 18 hours
  // after midnight reads 19:00 on the wall.
  return Instant::fromDateTime(dayStart).addingSeconds(hours * kHour);
}

}  // namespace

HealthKitService::HealthKitService(Platform& platform) : platform_(platform) {}

HealthStore* HealthKitService::store() const { return platform_.health; }

std::vector<DataType> HealthKitService::readTypes() const {
  std::vector<DataType> types;
  HealthStore* health = store();
  if (!health) return types;
  for (DataType type : {DataType::HeartRateVariabilitySDNN, DataType::HeartRate, DataType::RestingHeartRate,
                        DataType::StepCount, DataType::SleepAnalysis})
    if (health->supportsType(type)) types.push_back(type);
  return types;
}

QCoro::Task<std::optional<QString>> HealthKitService::requestReadAuthorization() {
  HealthStore* health = store();
  if (!health || !health->isHealthDataAvailable()) co_return std::nullopt;
  std::vector<DataType> types = readTypes();
  co_return co_await health->requestAuthorization(std::move(types));
}

QCoro::Task<HealthKitService::HealthReading> HealthKitService::fetchLatestReading() {
  HealthStore* health = store();
  if (!health || !health->isHealthDataAvailable()) co_return HealthReading{};
  // Tasks start when called, so the five reads are all in flight before the first is awaited.
  auto hrvRead = fetchMostRecentQuantity(DataType::HeartRateVariabilitySDNN, Unit::Milliseconds, 36);
  auto heartRateRead = fetchMostRecentQuantity(DataType::HeartRate, Unit::CountPerMinute, 24);
  auto restingRead = fetchMostRecentQuantity(DataType::RestingHeartRate, Unit::CountPerMinute, 48);
  auto stepsRead = fetchTodaySteps();
  auto sleepRead = fetchLastNightSleep(platform_.clock->now());
  const std::optional<double> hrv = co_await hrvRead;
  const std::optional<double> heartRate = co_await heartRateRead;
  const std::optional<double> resting = co_await restingRead;
  const std::optional<double> steps = co_await stepsRead;
  const SleepBreakdown sleep = co_await sleepRead;

  HealthReading reading;
  reading.hrvMilliseconds = hrv;
  reading.heartRateBPM = roundedCount(heartRate);
  reading.restingHeartRateBPM = roundedCount(resting);
  // Zero means that no sleep was counted or the read failed, so the field stays absent; the stage
  // hours have no absent form and stay 0.
  if (sleep.totalHours > 0) reading.sleepHours = sleep.totalHours;
  reading.deepSleepHours = sleep.deepHours;
  reading.coreSleepHours = sleep.coreHours;
  reading.remSleepHours = sleep.remHours;
  reading.todaySteps = roundedCount(steps);
  co_return reading;
}

// Looks back maxAgeHours from now: with 36, a sample from Monday 20:00 is still in range on
// Wednesday at 07:00, 35 hours later. An unsupported type, a failed query and an empty result all
// come back as absent.
QCoro::Task<std::optional<double>> HealthKitService::fetchMostRecentQuantity(DataType type, Unit unit,
                                                                             double maxAgeHours) {
  HealthStore* health = store();
  if (!health || !health->supportsType(type)) co_return std::nullopt;
  const Instant now = platform_.clock->now();
  const auto result =
      co_await health->mostRecentQuantitySample(type, unit, now.addingSeconds(-maxAgeHours * kHour), now);
  if (!result.ok() || !result.value) co_return std::nullopt;
  co_return result.value->value;
}

QCoro::Task<std::optional<double>> HealthKitService::fetchTodaySteps() {
  HealthStore* health = store();
  if (!health || !health->supportsType(DataType::StepCount)) co_return std::nullopt;
  const Instant now = platform_.clock->now();
  // The date is taken in local time, so the count restarts at the user's own midnight and not at
  // midnight UTC.
  const Instant midnight = startOfDay(now.toDateTime().toLocalTime().date());
  const auto result = co_await health->cumulativeSum(DataType::StepCount, Unit::Count, midnight, now);
  if (!result.ok()) co_return std::nullopt;
  co_return result.value;
}

// Chooses between the newest night and the one before it. The newest wins with at least 1.5 hours,
// otherwise the older one if it has any sleep; with 1 hour and 7 hours the result is 7, with 1 and
// 0 it is 1.
QCoro::Task<HealthKitService::SleepBreakdown> HealthKitService::fetchLastNightSleep(Instant now) {
  HealthStore* health = store();
  if (!health || !health->supportsType(DataType::SleepAnalysis)) co_return SleepBreakdown{};

  const QDateTime d0 = now.toDateTime().toLocalTime().date().startOfDay(Qt::LocalTime);
  const QDateTime dMinus1 = d0.addDays(-1);
  const QDateTime dMinus2 = d0.addDays(-2);
  DateInterval primary;
  DateInterval fallback;
  // At 20:00 on the 5th, the primary window is 18:00 to 20:00 that day and the fallback runs from
  // 18:00 on the 4th to 14:00 on the 5th. At 09:00 on the 5th, the primary starts at 18:00 on the
  // 4th and ends at 09:00.
  if (now >= addingHours(d0, 18)) {
    primary = {addingHours(d0, 18), now};
    fallback = {addingHours(dMinus1, 18), addingHours(d0, 14)};
  } else {
    // The end stops at 14:00 even when now is later, so a nap that starts at 15:00 is not counted.
    primary = {addingHours(dMinus1, 18), std::min(now, addingHours(d0, 14))};
    fallback = {addingHours(dMinus2, 18), addingHours(dMinus1, 14)};
  }

  // One query serves both windows, since the fallback starts first and neither ends after now;
  // samples in the gap between them are dropped by the clipping.
  const auto result = co_await health->categorySamples(DataType::SleepAnalysis, fallback.start, now);
  if (!result.ok()) co_return SleepBreakdown{};
  std::vector<SleepSample> samples;
  samples.reserve(result.value.size());
  for (const HealthStore::CategorySample& sample : result.value)
    samples.push_back({sample.start, sample.end, sample.value});

  const SleepBreakdown primaryBreakdown = computeSleepBreakdown(samples, primary);
  const SleepBreakdown fallbackBreakdown = computeSleepBreakdown(samples, fallback);
  if (primaryBreakdown.totalHours >= kPrimaryMinimumHours) co_return primaryBreakdown;
  if (fallbackBreakdown.totalHours > 0) co_return fallbackBreakdown;
  co_return primaryBreakdown;
}

// Samples are clipped to the window; overlapping samples (several sources) count once; stage
// hours are scaled down when their overlaps add up to more than the total.
HealthKitService::SleepBreakdown HealthKitService::computeSleepBreakdown(const std::vector<SleepSample>& samples,
                                                                         DateInterval window) {
  // At exactly 18:00 the primary window starts and ends at now, has no length and gives all zeros.
  if (!(window.end > window.start)) return SleepBreakdown{};
  std::vector<DateInterval> asleep, deep, core, rem;
  for (const SleepSample& sample : samples) {
    const Instant start = std::max(window.start, sample.start);
    const Instant end = std::min(window.end, sample.end);
    if (!(end > start)) continue;
    const DateInterval clipped{start, end};
    switch (sample.value) {
      case HealthStore::AsleepUnspecified:
        asleep.push_back(clipped);
        break;
      case HealthStore::AsleepCore:
        core.push_back(clipped);
        asleep.push_back(clipped);
        break;
      case HealthStore::AsleepDeep:
        deep.push_back(clipped);
        asleep.push_back(clipped);
        break;
      case HealthStore::AsleepREM:
        rem.push_back(clipped);
        asleep.push_back(clipped);
        break;
      default:
        break;
    }
  }
  const double total = mergedDuration(std::move(asleep));
  double deepSeconds = mergedDuration(std::move(deep));
  double coreSeconds = mergedDuration(std::move(core));
  double remSeconds = mergedDuration(std::move(rem));
  // Each stage is merged on its own, so time that two sources label differently is counted twice
  // here. With a total of 6 hours and stages of 2, 4 and 2, the scale is 0.75 and they become 1.5,
  // 3 and 1.5.
  const double stages = deepSeconds + coreSeconds + remSeconds;
  if (total > 0 && total < stages) {
    const double scale = total / stages;
    deepSeconds *= scale;
    coreSeconds *= scale;
    remSeconds *= scale;
  }
  return SleepBreakdown{total / kHour, deepSeconds / kHour, coreSeconds / kHour, remSeconds / kHour};
}

// Sorts by start, then stretches the last merged interval while the next one begins no later than
// its end. Hours 1 to 3, 2 to 5 and 7 to 8 become 1 to 5 and 7 to 8, which is 18000 seconds.
double HealthKitService::mergedDuration(std::vector<DateInterval> intervals) {
  if (intervals.empty()) return 0;
  std::stable_sort(intervals.begin(), intervals.end(),
                   [](const DateInterval& a, const DateInterval& b) { return a.start < b.start; });
  std::vector<DateInterval> merged{intervals.front()};
  for (std::size_t i = 1; i < intervals.size(); ++i) {
    DateInterval& last = merged.back();
    // The larger end is kept because an interval lying inside the merged one would otherwise
    // shorten it.
    if (intervals[i].start <= last.end)
      last.end = std::max(last.end, intervals[i].end);
    else
      merged.push_back(intervals[i]);
  }
  double seconds = 0;
  for (const DateInterval& interval : merged) seconds += interval.end.secondsSince(interval.start);
  return seconds;
}

void HealthKitService::startBackgroundObserversIfNeeded(UpdateAction onUpdate) {
  HealthStore* health = store();
  if (!health || !health->isHealthDataAvailable() || hasStartedBackgroundObservers_) return;
  // Nothing clears this flag, so a later call does nothing, even with another action.
  hasStartedBackgroundObservers_ = true;
  for (DataType type : {DataType::HeartRateVariabilitySDNN, DataType::SleepAnalysis, DataType::HeartRate}) {
    if (!health->supportsType(type)) continue;
    auto query =
        health->executeObserverQuery(type, [onUpdate](std::function<void()> completion, std::optional<QString> error) {
          // An error runs no action but still calls the completion.
          if (error) {
            if (completion) completion();
            return;
          }
          // Detached: the task keeps running after its handle is dropped and completes the update.
          (void)[](UpdateAction action, std::function<void()> completion)->QCoro::Task<void> {
            // Both are parameters and not captures, because parameters live in the coroutine
            // frame, while captures would be gone with the temporary lambda once the task has
            // suspended.
            if (action) co_await action();
            if (completion) completion();
          }
          (onUpdate, std::move(completion));
        });
    activeObserverQueries_.push_back(std::move(query));
    health->enableBackgroundDelivery(type, HealthStore::UpdateFrequency::Hourly, [](bool, std::optional<QString>) {});
  }
}

void HealthKitService::registerLaunchObserversIfAuthorized(UpdateAction performSilentSync) {
  if (!platform_.preferences) return;
  if (platform_.preferences->boolean(CoupleProfileStore::kPreferLiveHealthKitKey) != true) return;
  startBackgroundObserversIfNeeded(std::move(performSilentSync));
}

}  // namespace duovella
