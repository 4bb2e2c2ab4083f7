// The export parser: dates, what is kept and what is skipped, and chunking that cannot change the result.

#include <gtest/gtest.h>

#include <QDateTime>
#include <random>
#include <string>

#include "platform/HealthExportParser.h"

namespace duovella {
namespace {

using DataType = HealthStore::DataType;
using Sample = HealthExportData::Sample;

// Works out the expected value through QDateTime, a separate route from the parser's own
// arithmetic. The offset is in seconds east of UTC, so +0800 is 28800.
double reference(int y, int mo, int d, int h, int mi, int s, int offsetSeconds) {
  QDateTime t(QDate(y, mo, d), QTime(h, mi, s), Qt::OffsetFromUTC, offsetSeconds);
  return Instant::fromDateTime(t).referenceSeconds();
}

// An expected value of std::nullopt means the text has to be refused.
struct DateCase {
  const char* text;
  std::optional<double> expected;
};

class ParseDateTest : public ::testing::TestWithParam<DateCase> {};

// Compares the doubles exactly, so even a difference of a fraction of a second would fail.
TEST_P(ParseDateTest, Parses) { EXPECT_EQ(HealthExportParser::parseDate(GetParam().text), GetParam().expected); }

// The accepted rows cover a half-hour offset west of UTC, where -0530 is -(5 * 3600 + 1800) =
// -19800 seconds, and a real leap day. The refused ones cover 29 February in a common year, 31
// April, month 0 and 13, hour 24, minute 60, year 0 and an offset of 15 hours. The format must
// match in full: a missing offset, a T as separator, a letter among the digits or a single
// trailing space is enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDateTest,
    ::testing::Values(
        DateCase{"2024-05-01 23:30:00 +0800", reference(2024, 5, 1, 23, 30, 0, 8 * 3600)},
        DateCase{"2024-02-29 00:00:59 -0530", reference(2024, 2, 29, 0, 0, 59, -(5 * 3600 + 1800))},
        DateCase{"1999-12-31 23:59:59 +0000", reference(1999, 12, 31, 23, 59, 59, 0)},
        DateCase{"2023-02-29 10:00:00 +0800", std::nullopt}, DateCase{"2024-04-31 10:00:00 +0800", std::nullopt},
        DateCase{"2024-13-01 10:00:00 +0800", std::nullopt}, DateCase{"2024-00-01 10:00:00 +0800", std::nullopt},
        DateCase{"2024-05-01 24:00:00 +0800", std::nullopt}, DateCase{"2024-05-01 23:60:00 +0800", std::nullopt},
        DateCase{"2024-05-01 23:30:00 +1500", std::nullopt}, DateCase{"0000-05-01 23:30:00 +0800", std::nullopt},
        DateCase{"2024-05-01 23:30:00", std::nullopt}, DateCase{"2024-05-01T23:30:00 +0800", std::nullopt},
        DateCase{"2024-05-01 23:30:00 +0800 ", std::nullopt}, DateCase{"2024-05-0a 23:30:00 +0800", std::nullopt},
        DateCase{"", std::nullopt}));

// Builds one self-closing record, by default one minute long. An empty unit leaves the attribute
// out, while an empty value still writes value="", so a missing attribute and an empty one can
// both be tested.
std::string record(std::string_view type, std::string_view value, std::string_view unit = "count/min",
                   std::string_view start = "2024-05-01 23:30:00 +0800",
                   std::string_view end = "2024-05-01 23:31:00 +0800") {
  std::string r = "<Record type=\"" + std::string(type) + "\" sourceName=\"Watch\"";
  if (!unit.empty()) r += " unit=\"" + std::string(unit) + "\"";
  r += " startDate=\"" + std::string(start) + "\" endDate=\"" + std::string(end) + "\" value=\"" + std::string(value) +
       "\"/>\n";
  return r;
}

// This name is also the beginning of the next one, so the parser has to compare whole type names;
// a match on the prefix would file variability under heart rate.
constexpr const char* kHR = "HKQuantityTypeIdentifierHeartRate";
constexpr const char* kHRV = "HKQuantityTypeIdentifierHeartRateVariabilitySDNN";
constexpr const char* kSteps = "HKQuantityTypeIdentifierStepCount";
constexpr const char* kSleep = "HKCategoryTypeIdentifierSleepAnalysis";

// One piece of XML and what should be left of it. The kept values are looked up for a single type,
// but the skipped count covers the whole input.
struct RecordCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string xml;
  DataType type;
  std::vector<double> values;  // kept values of `type`, in order
  // Counts records that were recognised but unusable. A type the parser does not keep is ignored
  // and adds nothing here.
  std::size_t skipped;
};

class ParseRecordTest : public ::testing::TestWithParam<RecordCase> {};

// Feeds the text in one piece, so these cases test the record rules apart from chunking. The
// skipped count is read after finish(), because only the end of input can show that a last tag is
// incomplete.
TEST_P(ParseRecordTest, KeepsOrSkips) {
  const RecordCase& c = GetParam();
  HealthExportParser parser;
  parser.feed(c.xml);
  const HealthExportData data = parser.finish();
  std::vector<double> values;
  for (const Sample& s : data.samples(c.type)) values.push_back(s.value);
  // Compares order as well as content, which the sleep case with its seven records relies on.
  EXPECT_EQ(values, c.values);
  EXPECT_EQ(parser.skippedRecords(), c.skipped);
}

// Puts the awkward parts of XML in one valid record: entities, an apostrophe inside double quotes,
// single-quoted attributes, a bare > inside a value that must not end the tag, and a child element
// before the closing tag.
const std::string kSpecialCharsDevice =
    "<Record type=\"HKQuantityTypeIdentifierHeartRate\" sourceName=\"Li&amp;Wang's Watch\" "
    "device=\"&lt;&lt;HKDevice: 0x1&gt;, name:Apple Watch&gt; a > b\" unit='count/min' "
    "startDate='2024-05-01 23:30:00 +0800' endDate=\"2024-05-01 23:30:00 +0800\" value=\"64\">\n"
    " <MetadataEntry key=\"HKMetadataKeyHeartRateMotionContext\" value=\"0\"/>\n</Record>\n";

// Units are converted on the way in: 1.2 count/s times 60 is 72, and 0.045 s times 1000 is 45 ms.
// A known type with an unknown or missing unit, an unusable number, an implausible value or a bad
// time span counts as skipped, whereas an unknown type or a record inside a comment or CDATA does
// not. The span may be neither negative, even by one second, nor a year long. Seven sleep names
// give six numbers, since Asleep and AsleepUnspecified both become 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRecordTest,
    ::testing::Values(
        RecordCase{"HeartRate", record(kHR, "72.5"), DataType::HeartRate, {72.5}, 0},
        RecordCase{"HeartRatePerSecondConverted", record(kHR, "1.2", "count/s"), DataType::HeartRate, {72.0}, 0},
        RecordCase{"HrvInSecondsConverted", record(kHRV, "0.045", "s"), DataType::HeartRateVariabilitySDNN, {45.0}, 0},
        RecordCase{"AttributesInAnyOrderAndQuotes", kSpecialCharsDevice, DataType::HeartRate, {64}, 0},
        RecordCase{"UnknownTypeIgnored",
                   record("HKQuantityTypeIdentifierActiveEnergyBurned", "12", "kcal"),
                   DataType::HeartRate,
                   {},
                   0},
        RecordCase{"ElementThatOnlyStartsLikeRecord",
                   "<RecordX type=\"HKQuantityTypeIdentifierHeartRate\"/>",
                   DataType::HeartRate,
                   {},
                   0},
        RecordCase{"UnknownUnit", record(kHR, "72", "bpm"), DataType::HeartRate, {}, 1},
        RecordCase{"MissingUnit", record(kHR, "72", ""), DataType::HeartRate, {}, 1},
        RecordCase{"NotANumber", record(kHR, "abc"), DataType::HeartRate, {}, 1},
        RecordCase{"EmptyValue", record(kHR, ""), DataType::HeartRate, {}, 1},
        RecordCase{"TrailingJunk", record(kHR, "72 bpm"), DataType::HeartRate, {}, 1},
        RecordCase{"NaN", record(kHR, "nan"), DataType::HeartRate, {}, 1},
        RecordCase{"Infinite", record(kHR, "inf"), DataType::HeartRate, {}, 1},
        RecordCase{"Overflowing", record(kHR, "1e400"), DataType::HeartRate, {}, 1},
        RecordCase{"NegativeSteps", record(kSteps, "-5", "count"), DataType::StepCount, {}, 1},
        RecordCase{"ZeroHeartRate", record(kHR, "0"), DataType::HeartRate, {}, 1},
        RecordCase{"ImpossibleHeartRate", record(kHR, "5000"), DataType::HeartRate, {}, 1},
        RecordCase{"ImpossibleSteps", record(kSteps, "1e9", "count"), DataType::StepCount, {}, 1},
        RecordCase{
            "BadStartDate", record(kHR, "70", "count/min", "2024-05-01 25:00:00 +0800"), DataType::HeartRate, {}, 1},
        RecordCase{"MissingEndDate",
                   "<Record type=\"HKQuantityTypeIdentifierHeartRate\" unit=\"count/min\" "
                   "startDate=\"2024-05-01 23:30:00 +0800\" value=\"70\"/>",
                   DataType::HeartRate,
                   {},
                   1},
        RecordCase{"EndBeforeStart",
                   record(kHR, "70", "count/min", "2024-05-01 23:30:00 +0800", "2024-05-01 23:29:59 +0800"),
                   DataType::HeartRate,
                   {},
                   1},
        RecordCase{"YearLongRecord",
                   record(kSteps, "70", "count", "2023-05-01 23:30:00 +0800", "2024-05-01 23:30:00 +0800"),
                   DataType::StepCount,
                   {},
                   1},
        RecordCase{"SleepValues",
                   record(kSleep, "HKCategoryValueSleepAnalysisInBed", "") +
                       record(kSleep, "HKCategoryValueSleepAnalysisAsleepUnspecified", "") +
                       record(kSleep, "HKCategoryValueSleepAnalysisAsleep", "") +
                       record(kSleep, "HKCategoryValueSleepAnalysisAwake", "") +
                       record(kSleep, "HKCategoryValueSleepAnalysisAsleepCore", "") +
                       record(kSleep, "HKCategoryValueSleepAnalysisAsleepDeep", "") +
                       record(kSleep, "HKCategoryValueSleepAnalysisAsleepREM", ""),
                   DataType::SleepAnalysis,
                   {0, 1, 1, 2, 3, 4, 5},
                   0},
        RecordCase{"UnknownSleepValue",
                   record(kSleep, "HKCategoryValueSleepAnalysisDreaming", ""),
                   DataType::SleepAnalysis,
                   {},
                   1},
        RecordCase{"InsideCommentIgnored",
                   "<!-- " + record(kHR, "99") + " -->" + record(kHR, "70"),
                   DataType::HeartRate,
                   {70},
                   0},
        RecordCase{"InsideCDataIgnored",
                   "<a><![CDATA[" + record(kHR, "99") + "]]></a>" + record(kHR, "70"),
                   DataType::HeartRate,
                   {70},
                   0},
        // A lost closing quote must not swallow the next record.
        RecordCase{
            "LostQuote",
            "<Record type=\"HKQuantityTypeIdentifierHeartRate\" unit=\"count/min value=\"1\"/>\n" + record(kHR, "70"),
            DataType::HeartRate,
            {70},
            1},
        RecordCase{"AttributeWithoutValue", "<Record type/>" + record(kHR, "70"), DataType::HeartRate, {70}, 1},
        RecordCase{"TruncatedAtTheEnd",
                   record(kHR, "70") + "<Record type=\"HKQuantityTypeIdentifierHeartRate\" un",
                   DataType::HeartRate,
                   {70},
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

// The later day stands first in the file, and 60 and 61 share a start. The result 60, 61, 80 needs
// a stable sort; an unstable one could swap the equal pair.
TEST(HealthExportParser, SortsByStartKeepingFileOrderForEqualStarts) {
  HealthExportParser parser;
  parser.feed(record(kHR, "80", "count/min", "2024-05-02 08:00:00 +0800", "2024-05-02 08:00:00 +0800") +
              record(kHR, "60", "count/min", "2024-05-01 08:00:00 +0800", "2024-05-01 08:00:00 +0800") +
              record(kHR, "61", "count/min", "2024-05-01 08:00:00 +0800", "2024-05-01 08:00:00 +0800"));
  const HealthExportData data = parser.finish();
  std::vector<double> values;
  for (const Sample& s : data.samples(DataType::HeartRate)) values.push_back(s.value);
  EXPECT_EQ(values, (std::vector<double>{60, 61, 80}));
}

TEST(HealthExportParser, OverlongTagIsSkippedAndTheRestKept) {
  HealthExportParser parser;
  // The note's quote is never closed and the tag exceeds the limit, so the parser has to give up
  // on it instead of buffering on in search of its end.
  std::string huge = "<Record type=\"HKQuantityTypeIdentifierHeartRate\" note=\"" +
                     std::string(HealthExportParser::kMaxTagBytes + 10, 'x');
  parser.feed(huge);
  // The good record comes in a separate feed() call, so the parser must have found its footing
  // again across the call.
  parser.feed(record(kHR, "70"));
  const HealthExportData data = parser.finish();
  ASSERT_EQ(data.samples(DataType::HeartRate).size(), 1u);
  // The oversized tag counts as one skipped record, however many bytes were thrown away.
  EXPECT_EQ(parser.skippedRecords(), 1u);
}

// A realistic export: header, DTD, comments, kept and ignored records, records with children.
std::string sampleExport() {
  // The DTD has > characters inside its brackets and mentions Record in its declarations, neither
  // of which may be taken for the end of the header or for a record.
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE HealthData [\n<!ELEMENT HealthData (Record*)>\n"
      "<!ATTLIST Record type CDATA #REQUIRED>\n]>\n<HealthData locale=\"zh_CN\">\n <ExportDate value=\"2024-05-03 "
      "10:00:00 +0800\"/>\n <Me HKCharacteristicTypeIdentifierBiologicalSex=\"HKBiologicalSexFemale\"/>\n";
  // A fixed seed, together with a generator whose output the C++ standard defines, gives the same
  // document on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 400; ++i) {
    char start[32], end[32];
    // Day, hour and minute all follow from i: 30 gives 2024-05-03 06:30:00, and its end is half a
    // minute later. The text takes 25 characters, which fits the buffer with its terminator.
    std::snprintf(start, sizeof start, "2024-05-%02d %02d:%02d:00 +0800", 1 + i % 28, i % 24, i % 60);
    std::snprintf(end, sizeof end, "2024-05-%02d %02d:%02d:30 +0800", 1 + i % 28, i % 24, i % 60);
    // Branches 0 to 3 write records to keep, 4 a type that is ignored, 5 a comment, and the
    // default, reached only by 6, a heart rate whose value is no number.
    switch (random() % 7) {
      case 0:
        xml += record(kHR, std::to_string(50 + random() % 50), "count/min", start, end);
        break;
      case 1:
        xml += record(kHRV, std::to_string(20 + random() % 60) + ".25", "ms", start, end);
        break;
      case 2:
        xml += record(kSteps, std::to_string(random() % 900), "count", start, end);
        break;
      case 3:
        xml += record(kSleep, "HKCategoryValueSleepAnalysisAsleepCore", "", start, end);
        break;
      case 4:
        xml += record("HKQuantityTypeIdentifierBodyMass", "60", "kg", start, end);
        break;
      case 5:
        xml += "<!-- note " + std::to_string(i) + " -->\n";
        break;
      default:
        xml += record(kHR, "oops", "count/min", start, end);
        break;
    }
  }
  // Ends with the awkward record, so small chunks also cut through entities, quotes and the bare >
  // in its attribute.
  xml += kSpecialCharsDevice + "</HealthData>\n";
  return xml;
}

// Compares the samples type by type and prints the number of a type that differs, which narrows
// down a failure.
void expectSame(const HealthExportData& a, const HealthExportData& b) {
  for (DataType type : {DataType::HeartRateVariabilitySDNN, DataType::HeartRate, DataType::RestingHeartRate,
                        DataType::StepCount, DataType::SleepAnalysis})
    EXPECT_TRUE(a.sameSamples(b, type)) << int(type);
}

TEST(HealthExportParser, ChunkBoundariesDoNotChangeTheResult) {
  const std::string xml = sampleExport();
  HealthExportParser whole;
  whole.feed(xml);
  // Both counts are read before finish(), here and in the chunked runs below, so like is compared
  // with like. The document ends in complete tags, so nothing is pending at that point.
  const std::size_t kept = whole.keptRecords();
  const std::size_t skipped = whole.skippedRecords();
  const HealthExportData expected = whole.finish();
  // Keeps the comparison from passing on an almost empty result. Four branches in seven write kept
  // records, roughly 228 of 400, and one in seven a skipped one, roughly 57.
  ASSERT_GT(kept, 200u);
  ASSERT_GT(skipped, 10u);

  // A step of 1 puts a border between every two bytes, so each token is split at each possible
  // place. The larger steps leave whole tokens inside a chunk and cut at shifting positions.
  for (std::size_t step : {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(64), std::size_t(333)}) {
    HealthExportParser chunked;
    // substr() stops at the end of the text, so the last piece may be shorter than the step.
    for (std::size_t at = 0; at < xml.size(); at += step) chunked.feed(std::string_view(xml).substr(at, step));
    EXPECT_EQ(chunked.keptRecords(), kept) << step;
    EXPECT_EQ(chunked.skippedRecords(), skipped) << step;
    // finish() hands over the chunked data only after the counts were checked, and the samples
    // must match as well as the totals.
    expectSame(chunked.finish(), expected);
  }
}

TEST(HealthExportData, QueriesFollowTheWindowRules) {
  HealthExportData data;
  // Heart rate: one started before the window but ends last; two inside.
  data.add(DataType::HeartRate, {90, 200, 1});
  // The braces hold start, end and value, in plain seconds.
  data.add(DataType::HeartRate, {100, 150, 2});
  data.add(DataType::HeartRate, {120, 180, 3});
  // Steps from two sources recording the same walk, and one outside.
  data.add(DataType::StepCount, {100, 110, 500}, 0);
  // The last argument tells the sources apart. This record overlaps the 500 steps from source 0
  // almost entirely, so it must not be added on top.
  data.add(DataType::StepCount, {101, 111, 480}, 1);
  data.add(DataType::StepCount, {150, 160, 20}, 0);
  data.add(DataType::StepCount, {300, 310, 99}, 0);
  // Sleep: a long sample starting well before the window, one touching it, one inside.
  data.add(DataType::SleepAnalysis, {0, 150, 1});
  data.add(DataType::SleepAnalysis, {50, 100, 3});
  data.add(DataType::SleepAnalysis, {120, 130, 4});
  // Closes the data after the last add(); the queries below run on the finished set.
  data.finish();

  // The start decides. The sample from 90 to 200 ends last but begins before the window, so the
  // one starting at 120, with value 3, is the most recent.
  const auto recent = data.mostRecent(DataType::HeartRate, 100, 200);
  ASSERT_TRUE(recent);
  EXPECT_EQ(recent->value, 3);
  // The latest start is 120, one second before this window, so nothing is found although that
  // sample runs on until 180.
  EXPECT_FALSE(data.mostRecent(DataType::HeartRate, 121, 200));
  EXPECT_FALSE(data.mostRecent(DataType::RestingHeartRate, 0, 1000));

  // Source 0 gives 500 + 20 = 520. The 480 of source 1 belong to the same walk and are left out,
  // and the 99 begin at 300, after the window.
  EXPECT_EQ(data.sum(DataType::StepCount, 100, 200), 520.0);
  // A window without samples gives no value rather than 0, so no data can be told from no steps.
  EXPECT_EQ(data.sum(DataType::StepCount, 400, 500), std::nullopt);

  // Here overlap decides, not the start: 0 to 150 spans the whole window and 120 to 130 lies
  // inside. The sample from 50 to 100 merely touches the window's beginning, which does not count.
  const auto sleep = data.overlapping(DataType::SleepAnalysis, 100, 140);
  ASSERT_EQ(sleep.size(), 2u);
  EXPECT_EQ(sleep[0].value, 1);
  EXPECT_EQ(sleep[1].value, 4);
}

}  // namespace
}  // namespace duovella
