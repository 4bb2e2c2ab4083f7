#pragma once
// Runs the app's background work: a launch handler registered per task identifier, started by the
// system some time after a submitted request's earliest begin date.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Instant.h"

namespace duovella {

class BackgroundTask;

struct AppRefreshTaskRequest {
  QString identifier;
  // Absent: as soon as the system allows.
  std::optional<Instant> earliestBeginDate;
  bool operator==(const AppRefreshTaskRequest&) const = default;
};

class BackgroundTaskScheduler {
 public:
  using LaunchHandler = std::function<void(std::shared_ptr<BackgroundTask> task)>;

  virtual ~BackgroundTaskScheduler() = default;

  // False when a handler is already registered for `identifier`; the first one stays.
  virtual bool registerForTask(const QString& identifier, LaunchHandler handler) = 0;
  // Replaces any pending request with the same identifier. False when the request is refused.
  virtual bool submit(const AppRefreshTaskRequest& request) = 0;
};

}  // namespace duovella
