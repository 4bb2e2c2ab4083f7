#pragma once
// A background-task scheduler for tests: records registrations and requests; the test launches a
// task when it wants and then completes or expires it.

#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

#include "platform/AppRefreshTask.h"
#include "platform/BackgroundTaskScheduler.h"

namespace duovella {

class ManualBackgroundTaskScheduler : public BackgroundTaskScheduler {
 public:
  bool registerForTask(const QString& identifier, LaunchHandler handler) override;
  bool submit(const AppRefreshTaskRequest& request) override;

  // Makes later submissions fail (or succeed again).
  void setSubmissionsFail(bool fail) { submissionsFail_ = fail; }

  // Every registration attempt, accepted or not.
  const QStringList& registrationAttempts() const { return registrationAttempts_; }
  bool isRegistered(const QString& identifier) const { return handlers_.contains(identifier); }
  // Every submission, including failed ones.
  const QList<AppRefreshTaskRequest>& submittedRequests() const { return submitted_; }

  // Runs the registered handler with a new app-refresh task; null when nothing is registered.
  std::shared_ptr<AppRefreshTask> launch(const QString& identifier);
  // Runs the handler with a task of another kind than app refresh.
  std::shared_ptr<BackgroundTask> launchOtherKind(const QString& identifier);

 private:
  QHash<QString, LaunchHandler> handlers_;
  QStringList registrationAttempts_;
  QList<AppRefreshTaskRequest> submitted_;
  bool submissionsFail_ = false;
};

}  // namespace duovella
