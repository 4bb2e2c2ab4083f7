// Fuzzes the reverse-geocoding answer reader.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "platform/OsmReverseGeocoder.h"

using namespace duovella;

// An undecodable answer is a valid outcome and ends the run. A decoded one holds no place or a
// single place, and each of its three names is either absent or has something besides white space.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto placemarks = OsmReverseGeocoder::decode(body);
  if (!placemarks) return 0;
  fuzz::require(placemarks->size() <= 1);
  for (const Placemark& place : *placemarks) {
    for (const auto& name : {place.locality, place.subAdministrativeArea, place.administrativeArea})
      fuzz::require(!name || !name->trimmed().isEmpty());
  }
  return 0;
}
