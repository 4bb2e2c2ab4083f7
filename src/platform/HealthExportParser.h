#pragma once
// Streaming reader of a health-data export (export.xml): fed in chunks of any size, it keeps the
// records of the five types the app reads and skips everything else, including malformed records.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/HealthExportData.h"

namespace duovella {

class HealthExportParser {
 public:
  // A start tag longer than this is treated as malformed rather than buffered further.
  static constexpr std::size_t kMaxTagBytes = 1 << 20;

  void feed(std::string_view chunk);
  // Ends the input; what is still unfinished is dropped. The parser is empty afterwards.
  HealthExportData finish();

  std::size_t keptRecords() const { return kept_; }
  std::size_t skippedRecords() const { return skipped_; }

  // "2024-05-01 23:30:00 +0800" as seconds since 2001-01-01 UTC; absent when not a valid time.
  static std::optional<double> parseDate(std::string_view text);

 private:
  enum class State { Text, Comment, CData, Instruction };

  std::size_t scan(const char* data, std::size_t size, bool final);
  // Parses the attributes of a record starting just after "<Record". Returns the end of the tag,
  // nullptr when the tag is not complete in the buffer, or `end + 1` when it is malformed.
  const char* parseRecord(const char* p, const char* end);
  void keepRecord(std::string_view type, std::string_view source, std::string_view unit, std::string_view start,
                  std::string_view end, std::string_view value);
  std::uint16_t sourceIndex(std::string_view source);

  State state_ = State::Text;
  std::string pending_;
  HealthExportData data_;
  std::unordered_map<std::string, std::uint16_t> sources_;
  std::string lastSource_;
  std::uint16_t lastSourceIndex_ = 0;
  bool hasLastSource_ = false;
  std::size_t kept_ = 0;
  std::size_t skipped_ = 0;
};

}  // namespace duovella
