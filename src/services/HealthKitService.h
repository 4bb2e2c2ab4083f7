#pragma once
// The app's only access to the device's health data: read permission, the combined latest
// reading (variability, heart rates, today's steps, last night's sleep) and the change observers
// that let the own snapshot reach the partner while the app is in the background.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/HealthStore.h"
#include "platform/Instant.h"

namespace duovella {

struct Platform;

class HealthKitService {
 public:
  struct HealthReading {
    std::optional<double> hrvMilliseconds;
    std::optional<qint64> heartRateBPM;
    std::optional<qint64> restingHeartRateBPM;
    std::optional<double> sleepHours;
    double deepSleepHours = 0;
    double coreSleepHours = 0;
    double remSleepHours = 0;
    std::optional<qint64> todaySteps;
    bool operator==(const HealthReading&) const = default;
  };

  struct SleepBreakdown {
    double totalHours = 0;
    double deepHours = 0;
    double coreHours = 0;
    double remHours = 0;
    bool operator==(const SleepBreakdown&) const = default;
  };

  struct SleepSample {
    Instant start;
    Instant end;
    int value = 0;
  };

  struct DateInterval {
    Instant start;
    Instant end;
    bool operator==(const DateInterval&) const = default;
  };

  using UpdateAction = std::function<QCoro::Task<void>()>;

  explicit HealthKitService(Platform& platform);
  HealthKitService(const HealthKitService&) = delete;
  HealthKitService& operator=(const HealthKitService&) = delete;

  // The types the app reads, without those the store does not offer.
  std::vector<HealthStore::DataType> readTypes() const;

  // Asks to read `readTypes()`. Absent when answered (or when there is no health data), else the
  // store's error text for the user.
  QCoro::Task<std::optional<QString>> requestReadAuthorization();

  // Never fails: what cannot be read is absent (stage hours 0).
  QCoro::Task<HealthReading> fetchLatestReading();

  // Starts the observers of variability, sleep and heart rate once for this service; each change
  // runs `onUpdate` and tells the store it is handled when that has finished.
  void startBackgroundObserversIfNeeded(UpdateAction onUpdate);
  // At launch: starts the observers with `performSilentSync` when live health data was chosen.
  void registerLaunchObserversIfAuthorized(UpdateAction performSilentSync);

  bool hasStartedBackgroundObservers() const { return hasStartedBackgroundObservers_; }
  std::size_t activeObserverQueryCount() const { return activeObserverQueries_.size(); }

  // The sleep figures of one window; see the .cpp for the rules.
  static SleepBreakdown computeSleepBreakdown(const std::vector<SleepSample>& samples, DateInterval window);
  // The length of the union of the intervals, in seconds.
  static double mergedDuration(std::vector<DateInterval> intervals);

 private:
  HealthStore* store() const;
  QCoro::Task<std::optional<double>> fetchMostRecentQuantity(HealthStore::DataType type, HealthStore::Unit unit,
                                                             double maxAgeHours);
  QCoro::Task<std::optional<double>> fetchTodaySteps();
  QCoro::Task<SleepBreakdown> fetchLastNightSleep(Instant now);

  Platform& platform_;
  std::vector<std::shared_ptr<HealthStore::ObserverQuery>> activeObserverQueries_;
  bool hasStartedBackgroundObservers_ = false;
};

}  // namespace duovella
