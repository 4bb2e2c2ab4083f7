#include "platform/BackgroundTask.h"

namespace duovella {

BackgroundTask::BackgroundTask(QString identifier, QObject* parent)
    : QObject(parent), identifier_(std::move(identifier)) {}

void BackgroundTask::setTaskCompleted(bool success) {
  if (completion_) return;
  completion_ = success;
  expirationHandler_ = nullptr;
  Q_EMIT completed(success);
}

void BackgroundTask::expire() {
  if (completion_ || expired_) return;
  expired_ = true;
  // The handler may replace itself or complete the task; keep it alive while it runs.
  auto handler = std::move(expirationHandler_);
  expirationHandler_ = nullptr;
  if (handler) handler();
}

}  // namespace duovella
