#pragma once
// Shared pieces of the metric cards and the metric detail sheet: the reading rules, step counts in
// the locale's grouping, the stress band word and halves-away rounding.

#include <QString>

#include "model/VitalSnapshot.h"

namespace duovella::MetricText {

// A heart-rate-variability reading is there (more than 1 ms): the stress score is a measured one.
bool hasStressReading(const VitalSnapshot& snapshot);
// Last night's sleep is known (more than 0.05 h).
bool hasSleep(const VitalSnapshot& snapshot);
// Steps as a whole number with the digit grouping of the default locale.
QString formattedSteps(qint64 steps);
// "松弛", "平稳", "忙碌" or "求抱抱" by the score's mood band.
QString stressBandWord(qint64 score);
// Rounded to the nearest whole number, halves away from zero.
qint64 roundedHalfAway(double value);
// Today's steps as a share of the goal, at most 1 (0 without a goal).
double stepShare(qint64 steps, qint64 goal);
// stepShare as a whole percent.
qint64 stepPercent(qint64 steps, qint64 goal);
// The name shown for a partner: trimmed, "TA" for an empty name or "我".
QString partnerName(const QString& displayName);

}  // namespace duovella::MetricText
