/*
 * Converts to and from QDateTime through Unix time, in milliseconds there and seconds here,
 * rounding to the nearest millisecond on the way out.
 */
#include "platform/Instant.h"

#include <cmath>

namespace duovella {

Instant Instant::fromDateTime(const QDateTime& dateTime) {
  return fromUnixSeconds(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Instant::toDateTime() const {
  return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(unixSeconds() * 1000.0)), Qt::UTC);
}

}  // namespace duovella
