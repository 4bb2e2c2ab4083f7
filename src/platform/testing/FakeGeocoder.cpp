#include "platform/testing/FakeGeocoder.h"

#include <qcoro/qcorosignal.h>

namespace duovella {

QCoro::Task<std::optional<QList<Placemark>>> FakeGeocoder::reverseGeocode(double latitude, double longitude,
                                                                          QString localeIdentifier) {
  lookups_.append({latitude, longitude, localeIdentifier});
  if (held_) {
    ++waiting_;
    co_await qCoro(this, &FakeGeocoder::released);
    --waiting_;
  }
  // A copy: QCoro's co_return moves from lvalues, which would empty the scripted answer.
  std::optional<QList<Placemark>> answer = answer_;
  co_return answer;
}

}  // namespace duovella
