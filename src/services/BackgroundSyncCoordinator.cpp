#include "services/BackgroundSyncCoordinator.h"

#include <cmath>

#include "model/CoupleProfileStore.h"
#include "model/SharedSnapshotStore.h"
#include "model/StressCalculator.h"
#include "platform/AppRefreshTask.h"
#include "platform/BackgroundTaskScheduler.h"
#include "platform/Clock.h"
#include "platform/DeviceBattery.h"
#include "platform/HttpSession.h"
#include "platform/Platform.h"
#include "services/AppServices.h"
#include "services/CareNotificationService.h"
#include "services/DualCityWeatherService.h"
#include "services/SyncCancellation.h"
#include "sync/SupabaseRESTBackend.h"

namespace duovella {

namespace {

// The score used when there is no usable heart-rate variability.
constexpr qint64 kRestingStressScore = 28;

}  // namespace

void BackgroundSyncCoordinator::registerIfNeeded(AppServices& services) {
  if (services.backgroundSyncRegistered_) return;
  services.backgroundSyncRegistered_ = true;
  BackgroundTaskScheduler* scheduler = services.platform().backgroundTasks;
  if (!scheduler) return;
  const std::weak_ptr<AppServices*> handle = services.lifetime_;
  scheduler->registerForTask(kRefreshTaskIdentifier, [handle](std::shared_ptr<BackgroundTask> task) {
    auto refresh = std::dynamic_pointer_cast<AppRefreshTask>(task);
    const auto alive = handle.lock();
    if (!refresh || !alive) {
      task->setTaskCompleted(false);
      return;
    }
    handleAppRefresh(**alive, TaskBox{std::move(refresh)});
  });
}

void BackgroundSyncCoordinator::scheduleNextRefresh(AppServices& services) {
  const Platform& platform = services.platform();
  if (!platform.backgroundTasks) return;
  platform.backgroundTasks->submit(
      AppRefreshTaskRequest{kRefreshTaskIdentifier, platform.clock->now().addingSeconds(kRefreshIntervalSeconds)});
}

void BackgroundSyncCoordinator::handleAppRefresh(AppServices& services, TaskBox box) {
  scheduleNextRefresh(services);
  auto cancellation = std::make_shared<SyncCancellation>();
  QCoro::Task<void> sync = performSilentSync(services, cancellation);
  box.task->setExpirationHandler([cancellation]() { cancellation->cancel(); });
  completeWhenFinished(std::move(sync), cancellation, std::move(box));
}

QCoro::Task<void> BackgroundSyncCoordinator::completeWhenFinished(QCoro::Task<void> sync,
                                                                  std::shared_ptr<SyncCancellation> cancellation,
                                                                  TaskBox box) {
  co_await sync;
  // A pass cut short by a failure still counts as done; only an expiration is a failure.
  box.task->setTaskCompleted(!cancellation->isCancelled());
}

HealthKitService::UpdateAction BackgroundSyncCoordinator::silentSyncAction(AppServices& services) {
  const std::weak_ptr<AppServices*> handle = services.lifetime_;
  return [handle]() { return syncIfAlive(handle); };
}

QCoro::Task<void> BackgroundSyncCoordinator::syncIfAlive(std::weak_ptr<AppServices*> services) {
  if (const auto alive = services.lock()) co_await performSilentSync(**alive);
}

QCoro::Task<void> BackgroundSyncCoordinator::performSilentSync(AppServices& services,
                                                               std::shared_ptr<SyncCancellation> cancellation) {
  const std::weak_ptr<AppServices*> alive = services.lifetime_;
  const auto stopped = [&alive, &cancellation]() {
    return alive.expired() || (cancellation && cancellation->isCancelled());
  };
  if (stopped()) co_return;
  Platform& platform = services.platform();

  const std::optional<QString> roomCode = SharedSnapshotStore::loadPairedRoomCode(platform);
  if (!roomCode || roomCode->isEmpty() || *roomCode == CoupleProfileStore::kDemoRoomCode) co_return;

  CoupleProfileStore store(platform);
  VitalSnapshot snapshot = SharedSnapshotStore::loadMySnapshot(platform);

  if (const std::optional<CityWeatherSnapshot> cached = store.myCityWeather()) {
    const CityWeatherSnapshot live = co_await services.weather().fetchLiveWeather(*cached);
    if (stopped()) co_return;
    snapshot.cityWeather = live;
    store.setMyCityWeather(live);
  }

  if (DeviceBattery* battery = platform.battery) {
    battery->setMonitoringEnabled(true);
    const float level = battery->level();
    if (level >= 0) {
      snapshot.batteryPercent = std::lround(level * 100.0f);
      snapshot.isCharging =
          battery->state() == DeviceBattery::State::Charging || battery->state() == DeviceBattery::State::Full;
    }
  }

  if (store.preferLiveHealthKit()) {
    const HealthKitService::HealthReading reading = co_await services.health().fetchLatestReading();
    if (stopped()) co_return;
    const double hrv = reading.hrvMilliseconds.value_or(0);
    snapshot.hrvMilliseconds = hrv;
    snapshot.restingHeartRateBPM = reading.restingHeartRateBPM.value_or(0);
    snapshot.stressScore =
        hrv > 1 ? StressCalculator::calculateScore(hrv, reading.restingHeartRateBPM) : kRestingStressScore;
    snapshot.sleepHours = reading.sleepHours.value_or(0);
    snapshot.deepSleepHours = reading.deepSleepHours;
    snapshot.coreSleepHours = reading.coreSleepHours;
    snapshot.remSleepHours = reading.remSleepHours;
    snapshot.heartRateBPM = reading.heartRateBPM.value_or(0);
    snapshot.todaySteps = reading.todaySteps.value_or(0);
  }

  snapshot.updatedAt = platform.clock->now();

  const CoupleSyncBackendFactory& factory = services.coupleSyncBackendFactory();
  const std::shared_ptr<CoupleSyncBackend> backend = factory ? factory() : nullptr;
  if (!backend) co_return;
  if (cancellation) {
    // An expiring run should not wait for the network's own time-out.
    const std::weak_ptr<CoupleSyncBackend> weakBackend = backend;
    cancellation->onCancel([weakBackend]() {
      if (const auto held = weakBackend.lock())
        if (auto* rest = dynamic_cast<SupabaseRESTBackend*>(held.get()); rest && rest->session())
          rest->session()->cancelAll();
    });
  }
  const QString deviceId = store.deviceId();
  const Result<RoomSyncResult> result = co_await backend->syncMember(*roomCode, deviceId, snapshot);
  if (stopped() || !result.ok()) co_return;

  const std::optional<VitalSnapshot> partner = result.value().partnerSnapshot;
  if (!partner) co_return;

  SharedSnapshotStore::saveBundle(platform, snapshot, *partner, *roomCode, deviceId, true);
  CareNotificationService& care = services.careNotifications();
  if (store.consumeUnseenHug(*partner)) care.notifyPartnerHug(*partner);
  care.evaluatePartnerCareAlerts(*partner);
}

}  // namespace duovella
