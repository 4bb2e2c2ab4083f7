/*
 * Maps higher variability to a lower score on a straight line, shifts it by resting heart rate,
 * then rounds and limits it.
 */
#include "model/StressCalculator.h"

#include <algorithm>
#include <cmath>

namespace duovella {

qint64 StressCalculator::calculateScore(double hrvSDNN, std::optional<qint64> restingHeartRate) {
  double score = 88;
  if (hrvSDNN > 15) {
    const double capped = std::min(hrvSDNN, 110.0);
    // Falls from 88 at 15 to 14 at 110; 62.5 gives 51.
    score = (110.0 - capped) / 95.0 * 74.0 + 14.0;
  }
  if (restingHeartRate && *restingHeartRate >= 1) {
    const double adjustment = (double(*restingHeartRate) - 65.0) * 0.35;
    // A rate of 75 adds 3.5; 100 would add 12.25 and is held to 10.
    score += std::clamp(adjustment, -8.0, 10.0);
  }
  const double rounded = std::round(score);
  if (rounded > double(kMaximumScore)) return kMaximumScore;
  if (rounded <= double(kMinimumScore)) return kMinimumScore;
  return qint64(rounded);
}

}  // namespace duovella
