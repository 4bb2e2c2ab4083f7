#pragma once
// One track of spring keyframes: each segment moves towards its target for its duration along its
// own spring, starting from the value and velocity the previous segment ended with. After the last
// segment its spring runs on until it settles, so the track ends at rest on its last target.

#include <vector>

#include "ui/kit/SpringMotion.h"

namespace duovella {

class KeyframeTrack {
 public:
  struct Keyframe {
    double target = 0;
    double duration = 0;  // seconds
    double response = 0.5;
    double bounce = 0;
  };

  KeyframeTrack() = default;
  KeyframeTrack(double initialValue, std::vector<Keyframe> keyframes);

  // The value and velocity `time` seconds after the start; the last target from duration() on.
  SpringMotion::State at(double time) const;
  // The keyframes' durations added up.
  double keyframesDuration() const;
  // When the last spring has settled: within SpringMotion::kSettleFraction of the track's span
  // (its largest distance from the initial value) of the last target.
  double duration() const { return duration_; }
  double finalValue() const;
  double initialValue() const { return initial_; }

 private:
  struct Segment {
    SpringMotion spring;
    double start;
    double target;
    SpringMotion::State from;
  };

  double initial_ = 0;
  std::vector<Keyframe> keyframes_;
  std::vector<Segment> segments_;
  double duration_ = 0;
};

}  // namespace duovella
