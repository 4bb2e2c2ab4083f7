#include "platform/testing/ManualClock.h"

#include <cmath>

namespace duovella {

ManualClock::ManualClock(Instant start, QObject* parent) : Clock(parent), base_(start), now_(start) {}

void ManualClock::callAfter(double seconds, QObject* context, std::function<void()> fn) {
  const double delay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
  pending_.emplace(std::make_pair(monotonic_ + delay, sequence_++), Entry{context, context != nullptr, std::move(fn)});
}

void ManualClock::advance(double seconds) {
  const double target = monotonic_ + std::max(0.0, seconds);
  while (!pending_.empty() && pending_.begin()->first.first <= target) {
    auto node = pending_.extract(pending_.begin());
    const double due = node.key().first;
    monotonic_ = due;
    now_ = base_.addingSeconds(monotonic_);
    Entry& entry = node.mapped();
    if (entry.hadContext && entry.context.isNull()) continue;
    entry.fn();
  }
  monotonic_ = target;
  now_ = base_.addingSeconds(monotonic_);
}

int ManualClock::pendingCount() const {
  int count = 0;
  for (const auto& [key, entry] : pending_)
    if (!entry.hadContext || !entry.context.isNull()) ++count;
  return count;
}

}  // namespace duovella
