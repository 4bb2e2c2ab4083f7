#pragma once
// The sizes and ranges a snapshot's values can take, as the backend's table enforces them, and a
// snapshot brought within them. What a backend or a stored file hands over passes through here
// before any screen, sentence or sum sees it, so a value that got past the table cannot stall a
// screen or overflow a calculation.

#include "model/VitalSnapshot.h"

namespace duovella::SnapshotLimits {

inline constexpr double kMaxHrvMilliseconds = 1000;
inline constexpr double kMaxSleepHours = 24;
inline constexpr qint64 kMaxBatteryPercent = 100;
inline constexpr qint64 kMaxHeartRateBPM = 300;
inline constexpr qint64 kMaxSteps = 1000000;

// Texts cut as PartnerText::bounded does (names to 100, notes and the avatar value to 500 code
// points, the id to 64), the stress score into StressCalculator's range, numbers clamped into their ranges, a watch
// battery outside 0...100 dropped. Coordinates are kept as they are: CityWeatherSnapshot::hasCoordinatesOnEarth says
// whether they may be looked up.
VitalSnapshot bounded(VitalSnapshot snapshot);

}  // namespace duovella::SnapshotLimits
