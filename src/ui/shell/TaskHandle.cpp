/*
 * Lets each flag change once, from running to ended and from active to cancelled; repeated calls
 * return without a signal.
 */
#include "ui/shell/TaskHandle.h"

namespace duovella {

TaskHandle::TaskHandle(QObject* parent) : QObject(parent), cancelled_(std::make_shared<bool>(false)) {}

void TaskHandle::cancel() {
  if (*cancelled_) return;
  *cancelled_ = true;
  Q_EMIT cancelledChanged();
}

void TaskHandle::finish() {
  if (!running_) return;
  running_ = false;
  Q_EMIT runningChanged();
  Q_EMIT finished();
}

}  // namespace duovella
