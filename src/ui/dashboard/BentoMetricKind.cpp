/*
 * Looks up the raw text, title and opening height of a metric by switching on the wrapped
 * enumeration value, and finds a metric from its raw text by trying each one.
 */
#include "ui/dashboard/BentoMetricKind.h"

namespace duovella {

QString BentoMetricKind::rawValue() const {
  switch (value_) {
    case Value::stress:
      return QStringLiteral("stress");
    case Value::sleep:
      return QStringLiteral("sleep");
    case Value::activity:
      return QStringLiteral("activity");
  }
  return {};
}

std::optional<BentoMetricKind> BentoMetricKind::fromRawValue(const QString& raw) {
  // Comparing with rawValue keeps both directions in step. The match is case-sensitive, and a new
  // metric must be added to this list to be found.
  for (const BentoMetricKind kind : {stress, sleep, activity}) {
    if (kind.rawValue() == raw) return kind;
  }
  return std::nullopt;
}

QString BentoMetricKind::navigationTitle() const {
  switch (value_) {
    case Value::stress:
      return QStringLiteral("压力与身心松弛度");
    case Value::sleep:
      return QStringLiteral("昨晚睡眠结构解读");
    case Value::activity:
      return QStringLiteral("今日心率与步数活力");
  }
  return {};
}

double BentoMetricKind::initialSheetHeight() const {
  switch (value_) {
    case Value::stress:
      return 640;
    case Value::sleep:
      return 565;
    case Value::activity:
      return 470;
  }
  // Reached only by a number cast into the enumeration; it gets the stress height.
  return 640;
}

}  // namespace duovella
