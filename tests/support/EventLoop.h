#pragma once
// Helpers for driving the Qt event loop from tests.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <functional>

namespace duovella::testing {

// Processes events until `done` holds or `realMs` of wall time pass (a safety net for loopback I/O,
// never a delay the test relies on). Returns whether `done` held.
inline bool pumpUntil(const std::function<bool()>& done, int realMs = 10000) {
  QDeadlineTimer deadline(realMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

}  // namespace duovella::testing
