#pragma once
// The time source of the app: wall-clock "now" plus monotonic delays on the main event loop.

#include <QObject>
#include <QPointer>
#include <functional>
#include <qcoro/qcorotask.h>

#include "platform/Instant.h"

namespace duovella {

class Clock : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~Clock() override = default;

  virtual Instant now() const = 0;

  // Runs `fn` on the event loop once `seconds` have passed, unless `context` is gone by then.
  // Delays of zero or less run at the next turn of the loop (or the next advance of a manual clock).
  virtual void callAfter(double seconds, QObject* context, std::function<void()> fn) = 0;

  // Suspends the calling coroutine for `seconds`. Cancellation is the caller's: check a token after it.
  QCoro::Task<void> sleep(double seconds);
};

}  // namespace duovella
