#include "ui/dashboard/WheelPull.h"

#include <Qt>

namespace duovella {

bool WheelPull::add(double pixelDeltaY, double angleDeltaY, int phase, double now, bool atTop) {
  // A touchpad's gesture ends with its fingers; separate wheel steps end with the gap.
  if (phase == Qt::ScrollBegin || phase == Qt::ScrollEnd || !lastAt_ || now - *lastAt_ > kGapSeconds) pull_ = 0;
  lastAt_ = now;
  // The glide after the fingers lift is no pull.
  if (phase == Qt::ScrollMomentum || phase == Qt::ScrollEnd) return false;
  // A touchpad reports points, a wheel only angles.
  const double step = pixelDeltaY != 0 ? pixelDeltaY : angleDeltaY / kAnglePerPoint;
  if (!(step > 0) || !atTop) {
    pull_ = 0;
    return false;
  }
  pull_ += step;
  if (pull_ <= kThreshold) return false;
  pull_ = 0;
  return true;
}

}  // namespace duovella
