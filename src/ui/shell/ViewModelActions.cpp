/*
 * Turns asynchronous operations into handles QML can hold. A starter packs what it needs into a
 * coroutine lambda and passes it to `start`, which returns a new TaskHandle and launches the
 * lambda from the event loop. `runAndFinish` awaits it and ends the handle, which is then deleted.
 * `sendQuickCare` differs: it calls straight through and returns no handle.
 */
#include "ui/shell/ViewModelActions.h"

#include <QQmlEngine>
#include <QTimer>

#include "model/QuickCareAction.h"
#include "platform/NotificationCenter.h"
#include "services/CareNotificationService.h"
#include "ui/shell/TaskHandle.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {

namespace {
// Keeps the handle alive while the operation runs, whatever QML does with it.
QCoro::Task<void> runAndFinish(QPointer<TaskHandle> handle, std::function<QCoro::Task<void>(TaskHandle&)> operation) {
  // `operation` is taken by value so that it lives in this coroutine's frame until the wait ends;
  // the lambda coroutine inside it reads its captures from there.
  co_await operation(*handle);
  if (handle) handle->finish();
}
}  // namespace

ViewModelActions::ViewModelActions(DashboardViewModel& viewModel, CareNotificationService& careService,
                                   NotificationCenter* notificationCenter, QObject* parent)
    : QObject(parent), viewModel_(&viewModel), careService_(&careService), notificationCenter_(notificationCenter) {}

TaskHandle* ViewModelActions::start(std::function<QCoro::Task<void>(TaskHandle&)> operation) {
  auto* handle = new TaskHandle(this);
  // The caller (QML) has its handle before anything can finish.
  QTimer::singleShot(0, handle, [handle, operation = std::move(operation)]() mutable {
    // `finish` has emitted its signals by the time this callback runs, and `deleteLater` waits for
    // the event loop. QML should therefore take the result in its `finished` handler and not keep
    // the handle for later.
    QCoro::connect(runAndFinish(handle, std::move(operation)), handle, [handle] { handle->deleteLater(); });
  });
  return handle;
}

TaskHandle* ViewModelActions::bindToRoom(const QString& code, bool silentToast, bool isJoiningPartnerCode) {
  return start([vm = viewModel_, code, silentToast, isJoiningPartnerCode](TaskHandle&) -> QCoro::Task<void> {
    // If the view model is gone by now, the operation ends at once and the handle still finishes.
    // The bool answer is dropped; a failure shows in the view model's error message.
    if (vm) co_await vm->bindToRoom(code, silentToast, isJoiningPartnerCode);
  });
}

TaskHandle* ViewModelActions::ensureWaitingRoomRegistered() {
  return start([vm = viewModel_](TaskHandle&) -> QCoro::Task<void> {
    if (vm) co_await vm->ensureWaitingRoomRegistered();
  });
}

TaskHandle* ViewModelActions::refreshMyExclusiveCode() {
  return start([vm = viewModel_](TaskHandle&) -> QCoro::Task<void> {
    if (vm) co_await vm->refreshMyExclusiveCode();
  });
}

TaskHandle* ViewModelActions::unpairAndDeleteCloudData() {
  return start([vm = viewModel_](TaskHandle&) -> QCoro::Task<void> {
    if (vm) co_await vm->unpairAndDeleteCloudData();
  });
}

TaskHandle* ViewModelActions::syncWithCloudNow(bool silent) {
  return start([vm = viewModel_, silent](TaskHandle&) -> QCoro::Task<void> {
    if (vm) co_await vm->syncWithCloudNow(silent);
  });
}

TaskHandle* ViewModelActions::connectAndRefreshHealthKit(bool silent) {
  return start([vm = viewModel_, silent](TaskHandle&) -> QCoro::Task<void> {
    if (vm) co_await vm->connectAndRefreshHealthKit(silent);
  });
}

TaskHandle* ViewModelActions::refreshCurrentMode() {
  return start([vm = viewModel_](TaskHandle&) -> QCoro::Task<void> {
    if (vm) co_await vm->refreshCurrentMode();
  });
}

TaskHandle* ViewModelActions::refreshDualCityWeather(bool silent, bool allowLocationPrompt) {
  return start([vm = viewModel_, silent, allowLocationPrompt](TaskHandle& handle) -> QCoro::Task<void> {
    // A handle cancelled before its turn came (the screen left at once) starts nothing.
    if (vm && !handle.cancelled()) co_await vm->refreshDualCityWeather(silent, allowLocationPrompt);
  });
}

void ViewModelActions::sendQuickCare(CareAction::Action action) {
  const std::optional<QuickCareAction> gesture = CareAction::toModel(action);
  if (viewModel_ && gesture) viewModel_->sendQuickCare(*gesture);
}

TaskHandle* ViewModelActions::requestNotificationAuthorization() {
  return start([center = notificationCenter_, care = careService_](TaskHandle& handle) -> QCoro::Task<void> {
    // Stays false without a notification center, and that answer is still written to the care
    // service and the handle.
    bool granted = false;
    if (center) {
      const auto answer = co_await center->requestAuthorization(NotificationAuthorizationOption::alert |
                                                                NotificationAuthorizationOption::sound |
                                                                NotificationAuthorizationOption::badge);
      granted = answer.granted && !answer.error;
    }
    if (care) care->setIsAuthorized(granted);
    handle.setResult(granted);
  });
}

}  // namespace duovella
