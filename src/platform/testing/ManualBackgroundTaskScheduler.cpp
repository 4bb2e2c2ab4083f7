#include "platform/testing/ManualBackgroundTaskScheduler.h"

namespace duovella {

bool ManualBackgroundTaskScheduler::registerForTask(const QString& identifier, LaunchHandler handler) {
  registrationAttempts_.append(identifier);
  if (handlers_.contains(identifier) || !handler) return false;
  handlers_.insert(identifier, std::move(handler));
  return true;
}

bool ManualBackgroundTaskScheduler::submit(const AppRefreshTaskRequest& request) {
  submitted_.append(request);
  return !submissionsFail_;
}

std::shared_ptr<AppRefreshTask> ManualBackgroundTaskScheduler::launch(const QString& identifier) {
  const auto handler = handlers_.constFind(identifier);
  if (handler == handlers_.constEnd()) return nullptr;
  auto task = std::make_shared<AppRefreshTask>(identifier);
  (*handler)(task);
  return task;
}

std::shared_ptr<BackgroundTask> ManualBackgroundTaskScheduler::launchOtherKind(const QString& identifier) {
  const auto handler = handlers_.constFind(identifier);
  if (handler == handlers_.constEnd()) return nullptr;
  auto task = std::make_shared<BackgroundTask>(identifier);
  (*handler)(task);
  return task;
}

}  // namespace duovella
