/*
 * Sorts scores into mood bands and converts moods to and from their stored names.
 */
#include "model/StressMood.h"

namespace duovella {

StressMood StressMood::from(qint64 score) {
  // The tests rely on ascending order, and scores outside the calculator's range still get a mood:
  // -5 is relaxed, 200 needsHug.
  if (score <= 32) return relaxed;
  if (score <= 55) return calm;
  if (score <= 75) return busy;
  return needsHug;
}

QList<StressMood> StressMood::allCases() { return {relaxed, calm, busy, needsHug}; }

QString StressMood::rawValue() const {
  switch (value_) {
    case Value::relaxed:
      return QStringLiteral("relaxed");
    case Value::calm:
      return QStringLiteral("calm");
    case Value::busy:
      return QStringLiteral("busy");
    case Value::needsHug:
      return QStringLiteral("needsHug");
  }
  return QStringLiteral("relaxed");
}

std::optional<StressMood> StressMood::fromRawValue(const QString& raw) {
  // Searches allCases, so a mood missing from that list could be written but not read back.
  for (StressMood mood : allCases()) {
    if (mood.rawValue() == raw) return mood;
  }
  return std::nullopt;
}

std::optional<StressMood> StressMood::fromJson(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return fromRawValue(value.toString());
}

}  // namespace duovella
