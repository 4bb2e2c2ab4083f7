#pragma once
// A spring's move from rest as an easing curve Qt Quick can play: cubic Bézier segments fitted to
// the oscillator's progress (0 at the start, 1 at the target, above 1 while it overshoots) over
// the time it takes to settle.

#include <QVariantList>
#include <vector>

#include "ui/kit/SpringMotion.h"

namespace duovella {

class SpringCurve {
 public:
  // Qt 6.4's spline easing writes past its buffers when given more than ten segments.
  static constexpr int kSegments = 10;

  explicit SpringCurve(const SpringMotion& motion);

  const SpringMotion& motion() const { return motion_; }
  // The settle time, in whole milliseconds (rounded up), which the curve spans.
  int durationMs() const { return durationMs_; }
  // As `easing.bezierCurve` takes it: per segment c1x, c1y, c2x, c2y, x, y.
  QVariantList bezierCurve() const;
  int segmentCount() const { return int(segments_.size()); }
  // The oscillator's own progress at `progress` (0 to 1) of the duration.
  double exactProgress(double progress) const;

 private:
  struct Segment {
    double c1x, c1y, c2x, c2y, x, y;
  };
  void fit();

  SpringMotion motion_;
  int durationMs_ = 0;
  std::vector<Segment> segments_;
};

}  // namespace duovella
