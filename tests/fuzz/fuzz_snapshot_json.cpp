// Fuzzes the JSON readers of stored snapshots, cached weather and the shared bundle.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "model/MascotAvatarStyle.h"
#include "model/QuickCareAction.h"
#include "model/SharedSnapshotStore.h"
#include "model/VitalSnapshot.h"

using namespace duovella;

namespace {

// Runs the formatters and tag readers only to see that they survive odd values, then checks the
// JSON round trip. The fixed instant keeps a failing input reproducible.
void exercise(const VitalSnapshot& s) {
  const Instant now = Instant::fromReferenceSeconds(736228800.0);
  (void)s.formattedSleepDuration();
  (void)s.relativeSyncText(now);
  (void)QuickCareAction::parseFromCloudNote(s.lastHugNote);
  (void)MascotAvatarStyle::from(s.avatarEmoji);
  (void)MascotAvatarStyle::encodeCloudToken(MascotAvatarStyle::from(s.avatarEmoji), s.watchBatteryPercent,
                                            s.cityWeather);
  if (s.cityWeather) {
    (void)s.cityWeather->formattedTemperature();
    (void)s.cityWeather->conditionText();
  }
  // What was read can be written back and reads the same.
  const auto bytes = s.encode();
  // Has to come before the dereference below: a snapshot that was read but cannot be written is a
  // failure in itself.
  fuzz::require(bytes.has_value());
  fuzz::require(VitalSnapshot::decode(*bytes) == s);
}

}  // namespace

// The same bytes are offered to all three readers in turn, and a refusal by one does not stop the
// others.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const auto s = VitalSnapshot::decode(bytes)) exercise(*s);
  if (const auto w = CityWeatherSnapshot::decode(bytes)) {
    const auto again = w->encode();
    fuzz::require(again.has_value());
    // Compares two optionals, so a second read that yields nothing fails the check as well.
    fuzz::require(CityWeatherSnapshot::decode(*again) == w);
  }
  if (const auto bundle = SharedSnapshotStore::SharedBundle::decode(bytes)) {
    // Both halves of the bundle must pass the single-snapshot checks before the bundle as a whole
    // is written and read again.
    exercise(bundle->mySnapshot);
    exercise(bundle->partnerSnapshot);
    const auto again = bundle->encode();
    fuzz::require(again.has_value());
    fuzz::require(SharedSnapshotStore::SharedBundle::decode(*again) == bundle);
  }
  return 0;
}
