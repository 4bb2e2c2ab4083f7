/*
 * Keeps at most one pending request per identifier and launches its handler once the date has
 * passed, the app is in the background and no run of that identifier is going on. Timers, entering
 * the background and the end of a run all lead to tryRun(), which checks these conditions afresh,
 * so a call that comes too early leaves the request pending.
 */
#include "platform/InProcessBackgroundTaskScheduler.h"

#include <QPointer>

#include "platform/AppLifecycle.h"
#include "platform/AppRefreshTask.h"
#include "platform/Clock.h"

namespace duovella {

InProcessBackgroundTaskScheduler::InProcessBackgroundTaskScheduler(Clock& clock, AppLifecycle& lifecycle,
                                                                   double budgetSeconds, QObject* parent)
    : QObject(parent), clock_(clock), lifecycle_(lifecycle), budgetSeconds_(budgetSeconds) {
  connect(&lifecycle_, &AppLifecycle::didEnterBackground, this,
          [this]() { clock_.callAfter(0, this, [this]() { tryRunAll(); }); });
}

InProcessBackgroundTaskScheduler::~InProcessBackgroundTaskScheduler() = default;

bool InProcessBackgroundTaskScheduler::registerForTask(const QString& identifier, LaunchHandler handler) {
  if (identifier.isEmpty() || !handler || handlers_.contains(identifier)) return false;
  handlers_.insert(identifier, std::move(handler));
  return true;
}

bool InProcessBackgroundTaskScheduler::submit(const AppRefreshTaskRequest& request) {
  if (!handlers_.contains(request.identifier)) return false;
  // A second request replaces the first one's date; without a date it is due now.
  pending_.insert(request.identifier, request.earliestBeginDate.value_or(clock_.now()));
  arm(request.identifier);
  return true;
}

void InProcessBackgroundTaskScheduler::arm(const QString& identifier) {
  const quint64 generation = ++generation_[identifier];
  // A date already past would give a negative delay, so it is raised to 0.
  const double delay = std::max(0.0, pending_.value(identifier).secondsSince(clock_.now()));
  clock_.callAfter(delay, this, [this, identifier, generation]() {
    if (generation_.value(identifier) == generation) tryRun(identifier);
  });
}

void InProcessBackgroundTaskScheduler::tryRunAll() {
  // The keys are copied because tryRun() removes entries from pending_ during the loop.
  const QStringList identifiers = pending_.keys();
  for (const QString& identifier : identifiers) tryRun(identifier);
}

void InProcessBackgroundTaskScheduler::tryRun(const QString& identifier) {
  if (!pending_.contains(identifier) || running_.contains(identifier)) return;
  if (lifecycle_.applicationState() != ApplicationState::background) return;  // retried on entering it
  if (clock_.now() < pending_.value(identifier)) {
    arm(identifier);  // the wall clock moved back since the request was armed
    return;
  }
  // Removed before the handler runs, so the handler can submit its next request, which then waits
  // for this run to end.
  pending_.remove(identifier);
  auto task = std::make_shared<AppRefreshTask>(identifier);
  running_.insert(identifier, task);
  const QPointer<InProcessBackgroundTaskScheduler> self(this);
  // Capturing the shared pointer here would make the task keep itself alive. Comparing the raw one
  // stops a late completion of an expired run from removing its successor.
  connect(task.get(), &BackgroundTask::completed, this, [this, identifier, raw = task.get()](bool success) {
    if (running_.value(identifier).get() == raw) running_.remove(identifier);
    Q_EMIT taskCompleted(identifier, success);
    clock_.callAfter(0, this, [this, identifier]() { tryRun(identifier); });
  });
  // The timer belongs to the task, which a handler may keep longer than the scheduler lives; hence
  // the check of `self`.
  clock_.callAfter(budgetSeconds_, task.get(), [this, self, identifier, raw = task.get()]() {
    if (!self) return;
    // Keep the task alive while its expiration handler runs; afterwards the system stops waiting.
    const auto held = running_.value(identifier);
    if (held.get() != raw) return;
    held->expire();
    // The expiration handler may have completed the task already, and with it removed this entry.
    if (running_.value(identifier).get() == raw) running_.remove(identifier);
    clock_.callAfter(0, this, [this, identifier]() { tryRun(identifier); });
  });
  const LaunchHandler handler = handlers_.value(identifier);
  handler(task);
}

}  // namespace duovella
