#pragma once
// Background tasks inside the running process: a submitted request runs its launch handler once the
// app is in the background and the earliest begin date has passed; each run expires after a budget.

#include <QHash>
#include <QObject>
#include <memory>

#include "platform/BackgroundTaskScheduler.h"

namespace duovella {

class AppLifecycle;
class Clock;

class InProcessBackgroundTaskScheduler : public QObject, public BackgroundTaskScheduler {
  Q_OBJECT
 public:
  static constexpr double kDefaultBudgetSeconds = 30;

  InProcessBackgroundTaskScheduler(Clock& clock, AppLifecycle& lifecycle, double budgetSeconds = kDefaultBudgetSeconds,
                                   QObject* parent = nullptr);
  ~InProcessBackgroundTaskScheduler() override;

  bool registerForTask(const QString& identifier, LaunchHandler handler) override;
  // Refused for an identifier without a registered handler (it could never run).
  bool submit(const AppRefreshTaskRequest& request) override;

  bool hasPendingRequest(const QString& identifier) const { return pending_.contains(identifier); }

 Q_SIGNALS:
  void taskCompleted(const QString& identifier, bool success);

 private:
  void arm(const QString& identifier);
  void tryRun(const QString& identifier);
  void tryRunAll();

  Clock& clock_;
  AppLifecycle& lifecycle_;
  double budgetSeconds_;
  QHash<QString, LaunchHandler> handlers_;
  QHash<QString, Instant> pending_;
  // Bumped on every new request, so a timer armed for an older one does nothing.
  QHash<QString, quint64> generation_;
  QHash<QString, std::shared_ptr<BackgroundTask>> running_;
};

}  // namespace duovella
