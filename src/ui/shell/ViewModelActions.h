#pragma once
// The view model's asynchronous operations as QML can start them: each starter runs the operation
// on the event loop and hands back a TaskHandle that ends when the operation returns. The results
// reach the screens through the view model's published state, as in C++.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "ui/dashboard/CareAction.h"

namespace duovella {

class CareNotificationService;
class DashboardViewModel;
class NotificationCenter;
class TaskHandle;

class ViewModelActions : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  ViewModelActions(DashboardViewModel& viewModel, CareNotificationService& careService,
                   NotificationCenter* notificationCenter, QObject* parent = nullptr);

  Q_INVOKABLE duovella::TaskHandle* bindToRoom(const QString& code, bool silentToast, bool isJoiningPartnerCode);
  Q_INVOKABLE duovella::TaskHandle* ensureWaitingRoomRegistered();
  Q_INVOKABLE duovella::TaskHandle* refreshMyExclusiveCode();
  Q_INVOKABLE duovella::TaskHandle* unpairAndDeleteCloudData();
  Q_INVOKABLE duovella::TaskHandle* syncWithCloudNow(bool silent);
  Q_INVOKABLE duovella::TaskHandle* connectAndRefreshHealthKit(bool silent);
  Q_INVOKABLE duovella::TaskHandle* refreshCurrentMode();
  Q_INVOKABLE duovella::TaskHandle* refreshDualCityWeather(bool silent, bool allowLocationPrompt);
  // A value outside the enumeration does nothing.
  Q_INVOKABLE void sendQuickCare(duovella::CareAction::Action action);
  // Asks for alert, sound and badge permission; the handle's `granted` answer is also written to
  // the care service's `isAuthorized`. A failed request counts as refused.
  Q_INVOKABLE duovella::TaskHandle* requestNotificationAuthorization();

 private:
  TaskHandle* start(std::function<QCoro::Task<void>(TaskHandle&)> operation);

  QPointer<DashboardViewModel> viewModel_;
  QPointer<CareNotificationService> careService_;
  NotificationCenter* notificationCenter_;
};

}  // namespace duovella
