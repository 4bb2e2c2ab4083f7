/*
 * Works out each segment's start time, value and velocity once in the constructor, so at() only
 * has to find the segment for a time and evaluate that one spring. Queries change nothing and may
 * come in any order.
 */
#include "ui/kit/KeyframeTrack.h"

#include <algorithm>
#include <cmath>

namespace duovella {

KeyframeTrack::KeyframeTrack(double initialValue, std::vector<Keyframe> keyframes)
    : initial_(initialValue), keyframes_(std::move(keyframes)) {
  SpringMotion::State state{initial_, 0};
  double start = 0;
  double span = 0;
  for (const Keyframe& k : keyframes_) {
    const double length = std::max(0.0, k.duration);
    const SpringMotion spring = SpringMotion::withBounce(k.response, k.bounce);
    segments_.push_back({spring, start, k.target, state});
    state = spring.at(length, state.value, state.velocity, k.target);
    start += length;
    // Measured over all targets, not just the last: from 1 to 1.2 and back to 1 gives a span of
    // 0.2, where the last target alone would give 0.
    span = std::max(span, std::abs(k.target - initial_));
  }
  if (segments_.empty()) return;
  const Segment& last = segments_.back();
  const double tolerance = SpringMotion::kSettleFraction * span;
  duration_ = last.start + last.spring.settleTime(last.from.value - last.target, last.from.velocity, tolerance);
  // By now start is the sum of all lengths, so a spring that settles early can't cut the keyframes
  // short.
  duration_ = std::max(duration_, start);
}

double KeyframeTrack::keyframesDuration() const {
  double total = 0;
  for (const Keyframe& k : keyframes_) total += std::max(0.0, k.duration);
  return total;
}

double KeyframeTrack::finalValue() const { return segments_.empty() ? initial_ : segments_.back().target; }

SpringMotion::State KeyframeTrack::at(double time) const {
  if (segments_.empty() || time <= 0) return {segments_.empty() ? initial_ : segments_.front().from.value, 0};
  if (time >= duration_) return {finalValue(), 0};
  // The last segment that has begun; a segment of no length hands its start on unchanged.
  auto it = std::upper_bound(segments_.begin(), segments_.end(), time,
                             [](double t, const Segment& s) { return t < s.start; });
  // The first segment starts at 0 and time is above 0, so there is a segment to step back to.
  const Segment& s = *(it - 1);
  return s.spring.at(time - s.start, s.from.value, s.from.velocity, s.target);
}

}  // namespace duovella
