#pragma once
// Drives every Qt Quick animation from test time instead of the wall clock: animations stand
// still until the test advances them.

#include <QAnimationDriver>

namespace duovella::testing {

class ManualAnimationDriver : public QAnimationDriver {
 public:
  qint64 elapsed() const override { return elapsedMs_; }
  // Qt counts animation time from the driver's start: time that passed while no animation ran
  // must not be handed to the first animation that starts.
  void start() override {
    elapsedMs_ = 0;
    QAnimationDriver::start();
  }
  void advanceBy(qint64 ms) {
    elapsedMs_ += ms;
    // A stopped driver has no running animation to move, and Qt reads the wall clock for a tick
    // then: the real time it took to get here would become animation time from then on, so
    // that a scene would draw otherwise after other scenes than alone.
    if (isRunning()) advance();
  }

 private:
  qint64 elapsedMs_ = 0;
};

}  // namespace duovella::testing
