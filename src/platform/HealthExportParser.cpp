/*
 * Picks health records out of an XML export that arrives in pieces, without building a document
 * tree. Each chunk is scanned for tags, and bytes that cannot be decided yet are held back and put
 * in front of the next chunk. A record tag is split into attributes, which are then checked and
 * converted to seconds and canonical units before the sample is stored. The scanner remembers
 * across chunks whether it is inside a comment, CDATA section or processing instruction, so
 * record-like text there is ignored. Ending the input flushes the held bytes and hands over the
 * sorted data.
 */
#include "platform/HealthExportParser.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace duovella {

namespace {

using DataType = HealthStore::DataType;

// Seconds from 1970-01-01 to 2001-01-01 UTC: 11323 days of 86400 seconds.
constexpr double kReferenceToUnix = 978307200.0;
// Longer records are not something a device records; they would only slow down overlap queries.
constexpr double kMaxRecordSeconds = 31.0 * 86400.0;

enum class TagResult { Complete, Incomplete, Malformed };

inline bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
inline bool isTagBreak(char c) { return isSpace(c) || c == '/' || c == '>'; }

// An absent result means the record is of no interest, not that it is damaged.
std::optional<DataType> dataTypeOf(std::string_view type) {
  if (type == "HKQuantityTypeIdentifierHeartRate") return DataType::HeartRate;
  if (type == "HKQuantityTypeIdentifierStepCount") return DataType::StepCount;
  if (type == "HKCategoryTypeIdentifierSleepAnalysis") return DataType::SleepAnalysis;
  if (type == "HKQuantityTypeIdentifierHeartRateVariabilitySDNN") return DataType::HeartRateVariabilitySDNN;
  if (type == "HKQuantityTypeIdentifierRestingHeartRate") return DataType::RestingHeartRate;
  return std::nullopt;
}

std::optional<int> sleepValueOf(std::string_view value) {
  constexpr std::string_view prefix = "HKCategoryValueSleepAnalysis";
  if (!value.starts_with(prefix)) return std::nullopt;
  const std::string_view name = value.substr(prefix.size());
  if (name == "InBed") return HealthStore::InBed;
  // Both spellings mean sleep without a stage and share one category value.
  if (name == "AsleepUnspecified" || name == "Asleep") return HealthStore::AsleepUnspecified;
  if (name == "Awake") return HealthStore::Awake;
  if (name == "AsleepCore") return HealthStore::AsleepCore;
  if (name == "AsleepDeep") return HealthStore::AsleepDeep;
  if (name == "AsleepREM") return HealthStore::AsleepREM;
  return std::nullopt;
}

// The factor from the export's unit to the type's canonical unit; absent for units we do not know.
std::optional<double> unitFactor(DataType type, std::string_view unit) {
  switch (type) {
    case DataType::HeartRateVariabilitySDNN:
      if (unit == "ms") return 1.0;
      if (unit == "s") return 1000.0;
      return std::nullopt;
    case DataType::HeartRate:
    case DataType::RestingHeartRate:
      if (unit == "count/min") return 1.0;
      if (unit == "count/s") return 60.0;
      return std::nullopt;
    case DataType::StepCount:
      if (unit == "count") return 1.0;
      return std::nullopt;
    case DataType::SleepAnalysis:
      break;
  }
  return std::nullopt;
}

// Values beyond these are not physiological; a record holding one is damaged.
bool plausible(DataType type, double value) {
  // Number parsing accepts "nan" and "inf", so they have to be refused here.
  if (!std::isfinite(value) || value < 0) return false;
  switch (type) {
    case DataType::HeartRateVariabilitySDNN:
      return value <= 10000.0;
    case DataType::HeartRate:
    case DataType::RestingHeartRate:
      // Zero is refused for heart rates, while a step count or variability of 0 is kept.
      return value > 0 && value <= 1000.0;
    case DataType::StepCount:
      return value <= 1.0e7;
    case DataType::SleepAnalysis:
      break;
  }
  return false;
}

// The caller must have checked that text reaches at + count. The output is written only when every
// character is a digit.
inline bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

// Days from 1970-01-01 in the Gregorian calendar. Years are counted from March, so a leap day
// falls at the end of its year and needs no special case. For 2001-01-01 the year becomes 2000,
// era is 5, doy and doe are 306, and the result is 730485 + 306 - 719468 = 11323. The year must
// not be negative after the shift, since the division truncates toward zero.
std::int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = y / 400;
  const int yoe = y - int(era * 400);
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int daysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

}  // namespace

std::optional<double> HealthExportParser::parseDate(std::string_view t) {
  // The fixed length and separators are checked first, which makes the fixed positions read below
  // valid.
  if (t.size() != 25 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':' || t[19] != ' ' ||
      (t[20] != '+' && t[20] != '-'))
    return std::nullopt;
  int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
  if (!digits(t, 0, 4, year) || !digits(t, 5, 2, month) || !digits(t, 8, 2, day) || !digits(t, 11, 2, hour) ||
      !digits(t, 14, 2, minute) || !digits(t, 17, 2, second) || !digits(t, 21, 2, offsetHours) ||
      !digits(t, 23, 2, offsetMinutes))
    return std::nullopt;
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59 || offsetHours > 14 || offsetMinutes > 59)
    return std::nullopt;
  // Local time is ahead of UTC for a positive offset, so the offset is subtracted: "2001-01-01
  // 08:00:00 +0800" gives 0.
  const int offset = (t[20] == '-' ? -1 : 1) * (offsetHours * 3600 + offsetMinutes * 60);
  const double unix = double(daysFromCivil(year, month, day)) * 86400.0 + hour * 3600 + minute * 60 + second - offset;
  return unix - kReferenceToUnix;
}

void HealthExportParser::feed(std::string_view chunk) {
  // With nothing held back, the chunk is scanned in place and only its unfinished tail is copied.
  if (pending_.empty()) {
    const std::size_t used = scan(chunk.data(), chunk.size(), false);
    pending_.assign(chunk.substr(used));
    return;
  }
  pending_.append(chunk);
  const std::size_t used = scan(pending_.data(), pending_.size(), false);
  pending_.erase(0, used);
}

HealthExportData HealthExportParser::finish() {
  // The final scan no longer waits for more bytes, so a record cut off by the end of input is
  // counted as skipped.
  scan(pending_.data(), pending_.size(), true);
  pending_.clear();
  pending_.shrink_to_fit();
  state_ = State::Text;
  // Source numbers have meaning only within one data set, so they start afresh along with the
  // data.
  sources_.clear();
  hasLastSource_ = false;
  HealthExportData result = std::move(data_);
  data_ = HealthExportData();
  result.finish();
  return result;
}

// Returns how many bytes are done with; the caller must present the rest again, followed by new
// input. When final is set, everything is consumed.
std::size_t HealthExportParser::scan(const char* data, std::size_t size, bool final) {
  std::size_t pos = 0;
  while (pos < size) {
    if (state_ != State::Text) {
      const std::string_view terminator = state_ == State::Comment ? "-->" : state_ == State::CData ? "]]>" : "?>";
      const std::size_t found = std::string_view(data + pos, size - pos).find(terminator);
      if (found == std::string_view::npos) {
        if (final) return size;
        // Keep what could be the beginning of a terminator split between chunks.
        return size - std::min(size - pos, terminator.size() - 1);
      }
      pos += found + terminator.size();
      state_ = State::Text;
      continue;
    }
    const void* lt = std::memchr(data + pos, '<', size - pos);
    if (!lt) return size;
    const std::size_t at = std::size_t(static_cast<const char*>(lt) - data);
    const std::string_view rest(data + at, size - at);
    // Nine bytes are enough to recognise the longest opener, "<![CDATA[", so a shorter rest waits
    // for the next chunk.
    if (rest.size() < 9 && !final) return at;
    if (rest.starts_with("<!--")) {
      state_ = State::Comment;
      pos = at + 4;
      continue;
    }
    if (rest.starts_with("<![CDATA[")) {
      state_ = State::CData;
      pos = at + 9;
      continue;
    }
    if (rest.starts_with("<?")) {
      state_ = State::Instruction;
      pos = at + 2;
      continue;
    }
    // The character after the name must end it, otherwise a longer element name beginning with
    // "Record" would match.
    if (rest.size() > 7 && rest.starts_with("<Record") && isTagBreak(rest[7])) {
      const char* tagEnd = parseRecord(data + at + 7, data + size);
      if (tagEnd == nullptr) {
        // Consumption stops at the '<', so the tag is parsed again from its beginning once more
        // bytes are there. The size limit keeps a tag that never closes from growing the buffer
        // without end.
        if (!final && size - at < kMaxTagBytes) return at;
        ++skipped_;
        pos = at + 1;
      } else if (tagEnd == data + size + 1) {
        ++skipped_;
        // Resume just after this '<' rather than after the damaged tag, so that an intact record
        // swallowed by a lost quote is still found.
        pos = at + 1;
      } else {
        pos = std::size_t(tagEnd - data);
      }
      continue;
    }
    pos = at + 1;
  }
  return size;
}

const char* HealthExportParser::parseRecord(const char* p, const char* end) {
  const char* const malformed = end + 1;
  // These views point into the scanned buffer and are used up before the buffer changes.
  std::string_view type, source, unit, startDate, endDate, value;
  const char* tagEnd = nullptr;
  while (true) {
    while (p < end && isSpace(*p)) ++p;
    if (p >= end) return nullptr;
    if (*p == '>') {
      tagEnd = p + 1;
      break;
    }
    if (*p == '/') {
      if (p + 1 >= end) return nullptr;
      if (p[1] != '>') return malformed;
      tagEnd = p + 2;
      break;
    }
    const char* nameStart = p;
    while (p < end && !isSpace(*p) && *p != '=' && *p != '>' && *p != '/' && *p != '<' && *p != '"' && *p != '\'') ++p;
    if (p >= end) return nullptr;
    const std::string_view name(nameStart, std::size_t(p - nameStart));
    if (name.empty()) return malformed;
    while (p < end && isSpace(*p)) ++p;
    if (p >= end) return nullptr;
    if (*p != '=') return malformed;
    ++p;
    while (p < end && isSpace(*p)) ++p;
    if (p >= end) return nullptr;
    const char quote = *p;
    if (quote != '"' && quote != '\'') return malformed;
    ++p;
    const char* close = static_cast<const char*>(std::memchr(p, quote, std::size_t(end - p)));
    if (!close) return nullptr;
    // A '<' cannot be inside an attribute value: the quote was lost, so a later record is in here.
    if (std::memchr(p, '<', std::size_t(close - p))) return malformed;
    const std::string_view attribute(p, std::size_t(close - p));
    p = close + 1;
    // The character after the closing quote is needed for the next check, so a buffer ending here
    // counts as incomplete.
    if (p >= end) return nullptr;
    // Catches a lost quote within one tag: in value="72 unit="count" the value would run up to the
    // quote after unit=, and the 'c' that follows gives it away.
    if (!isTagBreak(*p)) return malformed;
    if (name == "type")
      type = attribute;
    else if (name == "sourceName")
      source = attribute;
    else if (name == "unit")
      unit = attribute;
    else if (name == "startDate")
      startDate = attribute;
    else if (name == "endDate")
      endDate = attribute;
    else if (name == "value")
      value = attribute;
  }
  keepRecord(type, source, unit, startDate, endDate, value);
  return tagEnd;
}

void HealthExportParser::keepRecord(std::string_view typeName, std::string_view source, std::string_view unit,
                                    std::string_view startText, std::string_view endText, std::string_view valueText) {
  const std::optional<DataType> type = dataTypeOf(typeName);
  // Records of other types leave both counters untouched, and checking the type first spares them
  // the date parsing.
  if (!type) return;
  const std::optional<double> start = parseDate(startText);
  const std::optional<double> end = parseDate(endText);
  // A record may have equal start and end, but not an end before its start.
  if (!start || !end || *end < *start || *end - *start > kMaxRecordSeconds) {
    ++skipped_;
    return;
  }
  HealthExportData::Sample sample{*start, *end, 0};
  if (*type == DataType::SleepAnalysis) {
    const std::optional<int> value = sleepValueOf(valueText);
    if (!value) {
      ++skipped_;
      return;
    }
    sample.value = *value;
    data_.add(*type, sample);
    ++kept_;
    return;
  }
  const std::optional<double> factor = unitFactor(*type, unit);
  double value = 0;
  const auto [last, error] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
  // The number must fill the whole text, so "72abc" is refused. Plausibility is judged after
  // conversion: 1.2 count/s becomes 72 per minute.
  if (!factor || valueText.empty() || error != std::errc() || last != valueText.data() + valueText.size() ||
      !plausible(*type, value * *factor)) {
    ++skipped_;
    return;
  }
  sample.value = value * *factor;
  data_.add(*type, sample, *type == DataType::StepCount ? sourceIndex(source) : 0);
  ++kept_;
}

// Gives each distinct name a small number in order of first appearance, starting at 0.
std::uint16_t HealthExportParser::sourceIndex(std::string_view source) {
  // A run of records from the same source skips building a string and the map lookup.
  if (hasLastSource_ && source == lastSource_) return lastSourceIndex_;
  std::uint16_t index;
  const auto found = sources_.find(std::string(source));
  if (found != sources_.end()) {
    index = found->second;
  } else {
    // Past 65535 sources the rest share one; no real export comes near that.
    index = std::uint16_t(std::min<std::size_t>(sources_.size(), 0xFFFF));
    // Stored names take 0 to 65534, which leaves 65535 as the shared number.
    if (sources_.size() < 0xFFFF) sources_.emplace(std::string(source), index);
  }
  lastSource_.assign(source);
  lastSourceIndex_ = index;
  hasLastSource_ = true;
  return index;
}

}  // namespace duovella
