#pragma once
// A short background run that lets the app refresh its content (the kind the app asks for).

#include "platform/BackgroundTask.h"

namespace duovella {

class AppRefreshTask : public BackgroundTask {
  Q_OBJECT
 public:
  using BackgroundTask::BackgroundTask;
};

}  // namespace duovella
