#pragma once
// The silent sync that runs while the app is not in front: from the background app-refresh task
// and from health-store changes it uploads the own snapshot, stores the partner's row, announces a
// new care note and checks the partner alerts, all without a visible error.

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>

#include "services/HealthKitService.h"

namespace duovella {

class AppRefreshTask;
class AppServices;
class SyncCancellation;

class BackgroundSyncCoordinator {
 public:
  BackgroundSyncCoordinator() = delete;

  static inline const QString kRefreshTaskIdentifier = QStringLiteral("com.ruvo.duovella.app.refresh");
  static constexpr double kRefreshIntervalSeconds = 1200;

  // Registers the refresh handler with the platform's scheduler, once per `services`.
  static void registerIfNeeded(AppServices& services);
  // Asks for the next refresh run no earlier than 20 minutes from now; a refusal is ignored.
  static void scheduleNextRefresh(AppServices& services);
  // One pass; never fails outward. A set `cancellation` ends it at its next step and aborts its
  // backend call.
  static QCoro::Task<void> performSilentSync(AppServices& services,
                                             std::shared_ptr<SyncCancellation> cancellation = nullptr);
  // The pass as the health observers' update action; does nothing once `services` is gone.
  static HealthKitService::UpdateAction silentSyncAction(AppServices& services);

 private:
  struct TaskBox {
    std::shared_ptr<AppRefreshTask> task;
  };

  static void handleAppRefresh(AppServices& services, TaskBox box);
  static QCoro::Task<void> completeWhenFinished(QCoro::Task<void> sync, std::shared_ptr<SyncCancellation> cancellation,
                                                TaskBox box);
  static QCoro::Task<void> syncIfAlive(std::weak_ptr<AppServices*> services);
};

}  // namespace duovella
