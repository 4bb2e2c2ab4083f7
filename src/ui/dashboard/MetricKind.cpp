/*
 * Lists the cards and maps each to its name and detail sheet; names come from the sheet's metric
 * where there is one.
 */
#include "ui/dashboard/MetricKind.h"

namespace duovella::MetricKind {

QList<Kind> all() { return {Stress, Sleep, Activity, Battery}; }

QString name(Kind kind) {
  // Battery has no sheet, so it must be named before the lookup, which would leave its name empty.
  if (kind == Battery) return QStringLiteral("battery");
  const std::optional<BentoMetricKind> detail = detailKind(kind);
  return detail ? detail->rawValue() : QString();
}

std::optional<BentoMetricKind> detailKind(Kind kind) {
  switch (kind) {
    case Stress:
      return BentoMetricKind::stress;
    case Sleep:
      return BentoMetricKind::sleep;
    case Activity:
      return BentoMetricKind::activity;
    case Battery:
      break;
  }
  return std::nullopt;
}

}  // namespace duovella::MetricKind
