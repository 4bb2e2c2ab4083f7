#pragma once
// The real clock: system time for "now", QTimer for delays.

#include "platform/Clock.h"

namespace duovella {

class SystemClock : public Clock {
  Q_OBJECT
 public:
  using Clock::Clock;
  Instant now() const override;
  void callAfter(double seconds, QObject* context, std::function<void()> fn) override;
};

}  // namespace duovella
