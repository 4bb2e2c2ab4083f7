/*
 * Reads the system's wall clock as Unix seconds and runs delayed callbacks on single-shot timers
 * owned by the context object, so destroying that object cancels the call.
 */
#include "platform/SystemClock.h"

#include <QTimer>
#include <chrono>
#include <cmath>

namespace duovella {

Instant SystemClock::now() const {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return Instant::fromUnixSeconds(std::chrono::duration<double>(since).count());
}

void SystemClock::callAfter(double seconds, QObject* context, std::function<void()> fn) {
  const double ms = std::isfinite(seconds) ? std::max(0.0, seconds * 1000.0) : 0.0;
  auto* timer = new QTimer(context ? context : this);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, fn = std::move(fn)]() {
    timer->deleteLater();
    fn();
  });
  // Capped at 2,000,000,000 ms, about 23 days, so the conversion to int cannot overflow.
  timer->start(int(std::min(ms, 2.0e9)));
}

}  // namespace duovella
