#pragma once
// A clock for tests: time stands still until the test advances it; due delays then fire in order.

#include <map>
#include <utility>

#include "platform/Clock.h"

namespace duovella {

class ManualClock : public Clock {
  Q_OBJECT
 public:
  explicit ManualClock(Instant start = Instant::fromReferenceSeconds(736228800.0), QObject* parent = nullptr);

  Instant now() const override { return now_; }
  void callAfter(double seconds, QObject* context, std::function<void()> fn) override;

  // Moves time forward by `seconds`, running every delay that falls due, earliest first, each
  // with "now" set to its due time. Delays scheduled while advancing run too if they fall due.
  void advance(double seconds);
  // Runs what is already due (delays of zero) without moving time.
  void runDue() { advance(0); }
  // Jumps the wall clock without running anything (a user changing the system time).
  void setNow(Instant now) {
    base_ = now.addingSeconds(-monotonic_);
    now_ = now;
  }
  int pendingCount() const;

 private:
  struct Entry {
    QPointer<QObject> context;
    bool hadContext;
    std::function<void()> fn;
  };
  // "now" is always base + monotonic time, so long runs do not accumulate rounding.
  Instant base_;
  Instant now_;
  double monotonic_ = 0;
  quint64 sequence_ = 0;
  std::map<std::pair<double, quint64>, Entry> pending_;
};

}  // namespace duovella
