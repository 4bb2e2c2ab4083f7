// Fuzzes the cleaning of partner text: whatever comes in, the result is within its length, holds no
// bidi control, stacks at most eight combining marks, and an isolated text closes what it opens.

#include <QList>
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "model/PartnerText.h"

using namespace duovella;

namespace {

bool isBidiControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::textFrom(data, size);
  const qsizetype limit = size > 0 ? qsizetype(data[size - 1] % 120) : 0;
  const QString bounded = PartnerText::bounded(text, limit);
  const QList<uint> points = bounded.toUcs4();
  fuzz::require(points.size() <= limit);
  int marks = 0;
  for (const uint c : points) {
    fuzz::require(!isBidiControl(c));
    marks = QChar::isMark(c) ? marks + 1 : 0;
    fuzz::require(marks <= PartnerText::kMaxCombiningMarks);
  }
  // Cleaning twice changes nothing.
  fuzz::require(PartnerText::bounded(bounded, limit) == bounded);

  const QString isolated = PartnerText::isolated(text);
  int depth = 0;
  for (const uint c : isolated.toUcs4()) {
    if (c == 0x2068) ++depth;
    if (c == 0x2069) --depth;
    fuzz::require(depth >= 0 && depth <= 1);
    fuzz::require(c == 0x2068 || c == 0x2069 || !isBidiControl(c));
  }
  fuzz::require(depth == 0);
  fuzz::require(PartnerText::isolated(isolated) == isolated);
  return 0;
}
