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
  co_return answer_;
}

}  // namespace duovella
