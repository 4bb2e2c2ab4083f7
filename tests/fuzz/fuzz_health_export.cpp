// Fuzzes the health-export parser: any bytes, split into chunks at a point the input chooses,
// then the queries over whatever was kept.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/HealthExportParser.h"

using duovella::HealthExportData;
using duovella::HealthExportParser;
using DataType = duovella::HealthStore::DataType;

// The first byte only sets the chunk size, from 1 to 64; the rest is the document. A first byte of
// 70 gives 1 + 6 = 7 bytes per chunk.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t step = 1 + bytes[0] % 64;
  const std::string_view input(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  HealthExportParser parser;
  // Chunk borders can fall inside a tag or a multi-byte character, so the parser has to carry its
  // state between calls. The last chunk may be shorter.
  for (std::size_t at = 0; at < input.size(); at += step) parser.feed(input.substr(at, step));
  const HealthExportData data = parser.finish();
  for (DataType type : {DataType::HeartRateVariabilitySDNN, DataType::HeartRate, DataType::RestingHeartRate,
                        DataType::StepCount, DataType::SleepAnalysis}) {
    const auto& samples = data.samples(type);
    // Samples must be ordered by start, with equal starts allowed. The negated comparison of end
    // and start also traps when either is NaN, which a plain "less than" would let through.
    for (std::size_t i = 1; i < samples.size(); ++i)
      if (samples[i - 1].start > samples[i].start || !(samples[i].end >= samples[i].start)) __builtin_trap();
    (void)data.mostRecent(type, -1e12, 1e12);
    (void)data.sum(type, -1e12, 1e12);
    (void)data.overlapping(type, -1e12, 1e12);
  }
  (void)HealthExportParser::parseDate(input.substr(0, 25));
  return 0;
}
