/*
 * Small helpers that decide whether a reading exists and turn scores, steps and names into what
 * the cards show. The step percentage is built from the capped share and the shared rounding.
 */
#include "ui/dashboard/MetricText.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "model/StressMood.h"
#include "sync/SupabaseRESTBackend.h"

namespace duovella::MetricText {

bool hasStressReading(const VitalSnapshot& snapshot) { return snapshot.hrvMilliseconds > 1; }

// 0.05 hours is three minutes; that or less counts as no sleep.
bool hasSleep(const VitalSnapshot& snapshot) { return snapshot.sleepHours > 0.05; }

QString formattedSteps(qint64 steps) { return QLocale().toString(steps); }

QString stressBandWord(qint64 score) {
  switch (StressMood::from(score).value()) {
    case StressMood::Value::relaxed:
      return QStringLiteral("松弛");
    case StressMood::Value::calm:
      return QStringLiteral("平稳");
    case StressMood::Value::busy:
      return QStringLiteral("忙碌");
    case StressMood::Value::needsHug:
      return QStringLiteral("求抱抱");
  }
  return {};
}

qint64 roundedHalfAway(double value) {
  // Infinities and NaN become 0 here, before the clamp, which would let a NaN through.
  if (!std::isfinite(value)) return 0;
  // Saturated: the cast of a double beyond the integer's range is undefined.
  constexpr double kLimit = 9.2e18;
  return static_cast<qint64>(std::round(std::clamp(value, -kLimit, kLimit)));
}

double stepShare(qint64 steps, qint64 goal) {
  // Keeps a zero or negative goal out of the division.
  if (goal < 1) return 0;
  return std::min(double(steps) / double(goal), 1.0);
}

// 4567 of 10000 steps gives 46, and 12000 of 10000 stays at 100.
qint64 stepPercent(qint64 steps, qint64 goal) { return roundedHalfAway(stepShare(steps, goal) * 100); }

QString partnerName(const QString& displayName) {
  return SupabaseRESTBackend::sanitizedPartnerDisplayName(displayName);
}

}  // namespace duovella::MetricText
