#pragma once
// One position fix: coordinate, horizontal accuracy and when it was taken.

#include <QMetaType>

#include "platform/Instant.h"

namespace duovella {

struct Location {
  double latitude = 0;
  double longitude = 0;
  // Radius in metres; negative when the fix is not valid.
  double horizontalAccuracy = -1;
  Instant timestamp;

  bool operator==(const Location&) const = default;
};

}  // namespace duovella

Q_DECLARE_METATYPE(duovella::Location)
