/*
 * Builds a coroutine sleep on callAfter, so each clock implementation supplies its own timing.
 */
#include "platform/Clock.h"

#include <coroutine>

namespace duovella {

namespace {

struct SleepAwaiter {
  Clock* clock;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    // With the clock as context, the coroutine is not resumed once the clock is gone.
    clock->callAfter(seconds, clock, [handle]() { handle.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace

QCoro::Task<void> Clock::sleep(double seconds) { co_await SleepAwaiter{this, seconds}; }

}  // namespace duovella
