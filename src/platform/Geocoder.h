#pragma once
// Turns a coordinate into place names in a given language.

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <optional>

#include "platform/Placemark.h"

namespace duovella {

class Geocoder {
 public:
  virtual ~Geocoder() = default;

  // The places at that coordinate, best first, named for `localeIdentifier` ("zh_CN"); an empty
  // list when nothing is there, absent when the lookup failed. Never throws.
  virtual QCoro::Task<std::optional<QList<Placemark>>> reverseGeocode(double latitude, double longitude,
                                                                      QString localeIdentifier) = 0;
};

}  // namespace duovella
