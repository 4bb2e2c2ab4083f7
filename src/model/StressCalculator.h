#pragma once
// The stress score (5 to 96) from heart-rate variability and resting heart rate.

#include <QtGlobal>
#include <optional>

namespace duovella {

class StressCalculator {
 public:
  StressCalculator() = delete;
  static constexpr qint64 kMinimumScore = 5;
  static constexpr qint64 kMaximumScore = 96;
  // Pure; also total for non-finite input (NaN counts as the lowest variability).
  static qint64 calculateScore(double hrvSDNN, std::optional<qint64> restingHeartRate);
};

}  // namespace duovella
