// Fuzzes the care-note tag reader with partner-supplied notes.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "model/QuickCareAction.h"

using namespace duovella;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString note = fuzz::textFrom(data, size);
  const auto parsed = QuickCareAction::parseFromCloudNote(note);
  const QString stripped = QuickCareAction::stripTag(note);
  fuzz::require(note.endsWith(stripped));
  fuzz::require(note.isEmpty() || note.endsWith(parsed.cleanText));
  // A note sent with a gesture's tag always reads back as that gesture.
  for (QuickCareAction action : QuickCareAction::allCases()) {
    const auto tagged = QuickCareAction::parseFromCloudNote(action.cloudNote() + note);
    fuzz::require(tagged.action == action);
    fuzz::require(tagged.cleanText == action.plainNote() + note);
  }
  return 0;
}
