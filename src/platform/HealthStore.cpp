#include "platform/HealthStore.h"

namespace duovella {

HealthStore::Unit HealthStore::canonicalUnit(DataType type) {
  switch (type) {
    case DataType::HeartRateVariabilitySDNN:
      return Unit::Milliseconds;
    case DataType::HeartRate:
    case DataType::RestingHeartRate:
      return Unit::CountPerMinute;
    case DataType::StepCount:
    case DataType::SleepAnalysis:
      break;
  }
  return Unit::Count;
}

std::optional<double> HealthStore::convert(double value, Unit from, Unit to) {
  // The units the app reads measure three different things, so only identity converts.
  if (from != to) return std::nullopt;
  return value;
}

}  // namespace duovella
