#pragma once
// One run of background work handed to a launch handler: the app sets an expiration handler and
// reports completion once; the scheduler expires the task when its time budget runs out.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace duovella {

class BackgroundTask : public QObject {
  Q_OBJECT
 public:
  explicit BackgroundTask(QString identifier, QObject* parent = nullptr);

  const QString& identifier() const { return identifier_; }

  // Replaces the handler run when the budget runs out.
  void setExpirationHandler(std::function<void()> handler) { expirationHandler_ = std::move(handler); }
  // Only the first call counts; later calls are ignored.
  void setTaskCompleted(bool success);

  // Absent until completed; then whether it succeeded.
  std::optional<bool> completion() const { return completion_; }
  bool isExpired() const { return expired_; }

  // Runs the expiration handler, once, unless the task has already completed.
  void expire();

 Q_SIGNALS:
  void completed(bool success);

 private:
  QString identifier_;
  std::function<void()> expirationHandler_;
  std::optional<bool> completion_;
  bool expired_ = false;
};

}  // namespace duovella
