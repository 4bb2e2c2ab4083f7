// Fuzzes what the room backend sends back: member rows, their time stamps, and error bodies.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "sync/MemberRowDTO.h"
#include "sync/PostgRESTErrorDTO.h"
#include "sync/SupabaseRESTBackend.h"

using namespace duovella;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const Instant now = Instant::fromReferenceSeconds(736228800.0);
  if (const auto rows = MemberRowDTO::decodeRows(bytes)) {
    for (const QString& me : {QStringLiteral("me"), rows->isEmpty() ? QString() : rows->first().deviceId}) {
      const RoomSyncResult result = SupabaseRESTBackend::splitRows(*rows, me, now);
      // Whatever was split can be stored again.
      if (result.partnerSnapshot) fuzz::require(result.partnerSnapshot->encode().has_value());
    }
  }
  (void)MemberRowDTO::parseISO8601(fuzz::textFrom(data, size));
  (void)PostgRESTErrorDTO::decode(bytes);
  return 0;
}
