/*
 * Pins down the text format that packs an avatar style, a watch battery level and city weather
 * into one string. Pieces are joined by "|", and the weather piece is itself a list joined by "~".
 * Tables check writing and reading separately, then round trips join them: a token from
 * encodeCloudToken goes to from, decodeWatchBattery and decodeCityWeather, which each pick out
 * their own piece. Writing is exact about rounding, ranges and separators, while reading accepts
 * shorter or partly damaged text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "SnapshotFixtures.h"
#include "model/MascotAvatarStyle.h"

namespace duovella {
namespace {

using testing::hangzhouWeather;

// Values go in by position, so swapped coordinates would still compile. Passing std::nullopt for
// the temperature or the code means the reading is unknown, which is not the same as zero.
CityWeatherSnapshot weather(QString city, double lat, double lon, std::optional<double> t, std::optional<qint64> code,
                            bool day) {
  return CityWeatherSnapshot{std::move(city), lat, lon, t, code, day};
}

// The name becomes the last part of the test's name, so it must be unique within its table and
// hold nothing but letters, digits or underscores, or GoogleTest refuses to register it.
struct EncodeCase {
  const char* name;
  MascotAvatarStyle style;
  std::optional<qint64> battery;
  std::optional<CityWeatherSnapshot> weather;
  const char* expected;
};

class CloudTokenEncoding : public ::testing::TestWithParam<EncodeCase> {};

// The shapes are style, style|battery, style|battery|weather and style|-|weather. The "-" keeps
// the weather in third place when there is no battery to write. A battery outside 0 to 100 counts
// as absent, so 101 alone gives "kitty" and 250 with weather gives "chick|-|...".
TEST_P(CloudTokenEncoding, BuildsOneOfFourShapes) {
  const auto& c = GetParam();
  EXPECT_EQ(MascotAvatarStyle::encodeCloudToken(c.style, c.battery, c.weather), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloudTokenEncoding,
    ::testing::Values(
        EncodeCase{"styleOnly", MascotAvatarStyle::kitty, std::nullopt, std::nullopt, "kitty"},
        EncodeCase{"batteryAbove100", MascotAvatarStyle::kitty, 101, std::nullopt, "kitty"},
        EncodeCase{"negativeBattery", MascotAvatarStyle::bear, -1, std::nullopt, "bear"},
        EncodeCase{"batteryZero", MascotAvatarStyle::kitty, 0, std::nullopt, "kitty|0"},
        EncodeCase{"battery100", MascotAvatarStyle::star, 100, std::nullopt, "star|100"},
        EncodeCase{"full", MascotAvatarStyle::bunny, 85, hangzhouWeather(), "bunny|85|杭州~30.29~120.16~12.0~61~1"},
        EncodeCase{"weatherNoBattery", MascotAvatarStyle::cloud, std::nullopt,
                   weather("杭州", 30.29, 120.16, std::nullopt, std::nullopt, false),
                   "cloud|-|杭州~30.29~120.16~-~-~0"},
        EncodeCase{"weatherBadBattery", MascotAvatarStyle::chick, 250, hangzhouWeather(),
                   "chick|-|杭州~30.29~120.16~12.0~61~1"},
        EncodeCase{"blankCity", MascotAvatarStyle::kitty, 40, weather(" \n\t ", 1, 2, 3, 4, true), "kitty|40"},
        EncodeCase{"blankCityNoBattery", MascotAvatarStyle::kitty, std::nullopt, weather("  ", 1, 2, 3, 4, true),
                   "kitty"},
        EncodeCase{"separatorsRemoved", MascotAvatarStyle::cloud, 9,
                   weather(" 杭|州~西湖 ", 30.29, 120.16, 12, 61, true), "cloud|9|杭州西湖~30.29~120.16~12.0~61~1"},
        EncodeCase{"negativeRounding", MascotAvatarStyle::cloud, std::nullopt,
                   weather("Sydney", -33.8688, 151.2093, -3.46, 3, false), "cloud|-|Sydney~-33.87~151.21~-3.5~3~0"},
        EncodeCase{"onlySeparatorsCity", MascotAvatarStyle::cloud, std::nullopt, weather("~~", 1, 2, 3, 4, true),
                   "cloud|-|~1.00~2.00~3.0~4~1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields are found by position, so an unknown temperature or code must still be written, as "-",
// and a city made of separators must leave an empty field behind.
TEST(CompactSegment, AlwaysHasSixFields) {
  for (const auto& w : {hangzhouWeather(), weather("a", 0, 0, std::nullopt, std::nullopt, true),
                        weather("~|", -0.001, 1e6, -0.04, -7, false)}) {
    // QString::split keeps empty parts by default, which the "~|" city needs: it is stripped to
    // nothing and still has to count as the first of the six.
    EXPECT_EQ(w.encodeCompactSegment().split(u'~').size(), 6) << w.encodeCompactSegment().toStdString();
  }
}

// German writes a decimal comma, so formatting through the default locale would give "52,52" here,
// which a reader expecting a point could not parse.
TEST(CompactSegment, IgnoresTheDeviceLocale) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString segment = weather("Berlin", 52.52, 13.405, 7.25, 2, true).encodeCompactSegment();
  // The default locale belongs to the whole process, so it is put back before the comparison and
  // later tests run under the one they started with.
  QLocale::setDefault(saved);
  EXPECT_EQ(segment, QStringLiteral("Berlin~52.52~13.40~7.2~2~1"));
}

// Many decimals have no exact binary form, which decides the direction: 1.005 is stored slightly
// below its written value and gives 1.00, while 0.05 is stored slightly above and gives 0.1. A
// small negative keeps its sign, so -0.001 becomes "-0.00", and 1e20 is written out in full
// instead of with an exponent.
TEST(CompactSegment, RoundsLikePrintf) {
  // Exact binary ties go to the even digit; everything else to the nearest.
  const std::pair<CityWeatherSnapshot, const char*> cases[] = {
      {weather("a", 0.125, -0.375, 7.25, 1, true), "a~0.12~-0.38~7.2~1~1"},
      {weather("a", 1.005, 2.675, 0.05, 1, true), "a~1.00~2.67~0.1~1~1"},
      {weather("a", -0.001, 180, -0.04, 1, true), "a~-0.00~180.00~-0.0~1~1"},
      {weather("a", 1e20, 0, 1e-9, 1, true), "a~100000000000000000000.00~0.00~0.0~1~1"},
  };
  for (const auto& [w, expected] : cases) EXPECT_EQ(w.encodeCompactSegment(), QString::fromUtf8(expected));
}

// An expected value of std::nullopt means the whole segment is refused, as opposed to a snapshot
// in which single readings are absent.
struct SegmentCase {
  const char* name;
  const char* segment;
  std::optional<CityWeatherSnapshot> expected;
};

class CompactSegmentDecoding : public ::testing::TestWithParam<SegmentCase> {};

// City, latitude and longitude are required, and a fault in one of them refuses the segment. A bad
// or missing temperature or code just becomes absent. Day is true unless its field is "0", so
// "no", an empty field and a missing field all read as day.
TEST_P(CompactSegmentDecoding, ReadsTheFieldsLeniently) {
  const auto& c = GetParam();
  EXPECT_EQ(CityWeatherSnapshot::decodeCompactSegment(QString::fromUtf8(c.segment)), c.expected);
}

// Numbers must fill their field: " 1" is refused as a latitude and "6.5" as a code, though "+61"
// reads as 61. A code of twenty nines does not fit in 64 bits and becomes absent. Parsed values
// must also be finite, so "nan" or "inf" refuses the segment as a coordinate but merely drops the
// temperature. Fields after the sixth are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompactSegmentDecoding,
    ::testing::Values(
        SegmentCase{"full", "杭州~30.29~120.16~12.0~61~1", hangzhouWeather()},
        SegmentCase{"threeFields", "北京~39.90~116.40", weather("北京", 39.9, 116.4, std::nullopt, std::nullopt, true)},
        SegmentCase{"night", "x~1~2~-~-~0", weather("x", 1, 2, std::nullopt, std::nullopt, false)},
        SegmentCase{"anyOtherDayText", "x~1~2~3~4~no", weather("x", 1, 2, 3, 4, true)},
        SegmentCase{"emptyDay", "x~1~2~3~4~", weather("x", 1, 2, 3, 4, true)},
        SegmentCase{"negativeTemperature", "x~-33.87~151.21~-3.5~3~0", weather("x", -33.87, 151.21, -3.5, 3, false)},
        SegmentCase{"badTemperature", "x~1~2~abc~61~1", weather("x", 1, 2, std::nullopt, 61, true)},
        SegmentCase{"emptyTemperature", "x~1~2~~61~1", weather("x", 1, 2, std::nullopt, 61, true)},
        SegmentCase{"badCode", "x~1~2~3~6.5~1", weather("x", 1, 2, 3, std::nullopt, true)},
        SegmentCase{"signedCode", "x~1~2~3~+61~1", weather("x", 1, 2, 3, 61, true)},
        SegmentCase{"negativeCode", "x~1~2~3~-1~1", weather("x", 1, 2, 3, -1, true)},
        SegmentCase{"emptyCode", "x~1~2~3~~0", weather("x", 1, 2, 3, std::nullopt, false)},
        SegmentCase{"hugeCode", "x~1~2~3~99999999999999999999~1", weather("x", 1, 2, 3, std::nullopt, true)},
        SegmentCase{"fourFields", "x~1~2~3", weather("x", 1, 2, 3, std::nullopt, true)},
        SegmentCase{"extraFieldsIgnored", "x~1~2~3~4~0~junk~more", weather("x", 1, 2, 3, 4, false)},
        SegmentCase{"cityTrimmed", "  上海 \n~31.23~121.47",
                    weather("上海", 31.23, 121.47, std::nullopt, std::nullopt, true)},
        SegmentCase{"badLatitude", "x~abc~2~3~4~1", std::nullopt},
        SegmentCase{"badLongitude", "x~1~~3~4~1", std::nullopt}, SegmentCase{"spacedLatitude", "x~ 1~2", std::nullopt},
        SegmentCase{"emptyCity", "~1~2~3~4~1", std::nullopt}, SegmentCase{"blankCity", " \t~1~2", std::nullopt},
        SegmentCase{"twoFields", "x~1", std::nullopt}, SegmentCase{"empty", "", std::nullopt},
        SegmentCase{"nonFiniteLatitude", "x~nan~2", std::nullopt},
        SegmentCase{"infiniteLongitude", "x~1~inf", std::nullopt},
        SegmentCase{"nonFiniteTemperature", "x~1~2~inf~3~1", weather("x", 1, 2, std::nullopt, 3, true)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompactSegment, RoundTripsWhatItWrites) {
  const CityWeatherSnapshot w = weather("Sydney", -33.87, 151.21, -3.5, 3, false);
  EXPECT_EQ(CityWeatherSnapshot::decodeCompactSegment(w.encodeCompactSegment()), w);
}

// The text is UTF-16, so an emoji such as U+1F430 takes two units, and the terminating zero marks
// its end for QString::fromUtf16.
struct StoredValueCase {
  const char16_t* stored;
  MascotAvatarStyle expected;
};

// The first non-empty piece between "|" signs decides, after trimming: "||kitty" gives kitty, but
// in " |bunny" the space is that first piece and trims to nothing, so the result is cloud. A piece
// must match in full and in case. Whatever matches nothing falls back to cloud.
TEST(MascotAvatarStyleFrom, ReadsTokensNamesAndLegacyEmoji) {
  const StoredValueCase cases[] = {
      {u"bunny", MascotAvatarStyle::bunny},
      {u"\U0001F430", MascotAvatarStyle::bunny},
      {u"\U0001F436", MascotAvatarStyle::bunny},
      {u"kitty", MascotAvatarStyle::kitty},
      {u"\U0001F431", MascotAvatarStyle::kitty},
      {u"\U0001F98A", MascotAvatarStyle::kitty},
      {u"cloud", MascotAvatarStyle::cloud},
      {u"\u2601\uFE0F", MascotAvatarStyle::cloud},
      {u"bear", MascotAvatarStyle::bear},
      {u"\U0001F43B", MascotAvatarStyle::bear},
      {u"\U0001F43C", MascotAvatarStyle::bear},
      {u"chick", MascotAvatarStyle::chick},
      {u"\U0001F423", MascotAvatarStyle::chick},
      {u"\U0001F439", MascotAvatarStyle::chick},
      {u"star", MascotAvatarStyle::star},
      {u"\u2B50\uFE0F", MascotAvatarStyle::star},
      {u"\U0001F338", MascotAvatarStyle::star},
      {u"  star \n", MascotAvatarStyle::star},
      {u"Star", MascotAvatarStyle::cloud},
      {u"\U0001F438", MascotAvatarStyle::cloud},  // frog
      {u"\u2B50", MascotAvatarStyle::cloud},      // star without its variation selector
      {u"\U0001F430\uFE0F", MascotAvatarStyle::cloud},
      {u"|bunny|9", MascotAvatarStyle::bunny},
      {u"bunny|85|杭州~30.29~120.16~12.0~61~1", MascotAvatarStyle::bunny},
      {u"bear|-|x~1~2", MascotAvatarStyle::bear},
      {u"||kitty", MascotAvatarStyle::kitty},
      {u" |bunny", MascotAvatarStyle::cloud},
      {u"", MascotAvatarStyle::cloud},
      {u"|||", MascotAvatarStyle::cloud},
      {u"cat", MascotAvatarStyle::cloud},
      {u"bunnyx", MascotAvatarStyle::cloud},
  };
  for (const auto& c : cases) {
    const QString stored = QString::fromUtf16(c.stored);
    EXPECT_EQ(MascotAvatarStyle::from(stored), c.expected) << stored.toStdString();
  }
}

struct BatteryCase {
  const char* token;
  std::optional<qint64> expected;
};

// Empty pieces count here, unlike in from: "|55" gives 55, while "bunny||42" has an empty second
// field and gives nothing. The field must be a whole number in ASCII digits with an optional sign,
// and the range 0 to 100 is checked on the parsed value, so "-0" passes as 0 and "-5" does not.
TEST(DecodeWatchBattery, ReadsTheSecondField) {
  const BatteryCase cases[] = {
      {"bunny", std::nullopt},
      {"bunny|", std::nullopt},
      {"bunny|-", std::nullopt},
      {"bunny|-5", std::nullopt},
      {"bunny|+42|x", 42},
      {"bunny|0", 0},
      {"bunny|100", 100},
      {"bunny|101", std::nullopt},
      {"bunny|007", 7},
      {"bunny|4 2", std::nullopt},
      {"bunny| 42", std::nullopt},
      {"bunny|42.0", std::nullopt},
      {"bunny|-0", 0},
      {"bunny|+", std::nullopt},
      {"|55", 55},
      {"bunny|99999999999999999999999", std::nullopt},
      {"bunny|85|杭州~30.29~120.16~12.0~61~1", 85},
      {"", std::nullopt},
      {"bunny||42", std::nullopt},
      {"bunny|٤٢", std::nullopt},  // Arabic-Indic digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MascotAvatarStyle::decodeWatchBattery(QString::fromUtf8(c.token)), c.expected) << c.token;
  }
}

struct TokenWeatherCase {
  const char* token;
  std::optional<CityWeatherSnapshot> expected;
};

// An empty battery field still holds its place, so weather after "cloud||" is found. The last row
// is what encodeCloudToken writes for a city of nothing but separators: it can be written, but
// reads back as no weather because the city is empty.
TEST(DecodeCityWeather, ReadsEverythingAfterTheSecondSeparator) {
  const TokenWeatherCase cases[] = {
      {"cloud|-|杭州~30.29~120.16~12.0~61~1", hangzhouWeather()},
      {"cloud", std::nullopt},
      {"cloud|85", std::nullopt},
      {"cloud|85|", std::nullopt},
      {"cloud||北京~39.90~116.40", weather("北京", 39.9, 116.4, std::nullopt, std::nullopt, true)},
      // A stray "|" inside the third piece belongs to it; the city then keeps it.
      {"cloud|1|a|b~1~2", weather("a|b", 1, 2, std::nullopt, std::nullopt, true)},
      {"cloud|-|~1.00~2.00~3.0~4~1", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MascotAvatarStyle::decodeCityWeather(QString::fromUtf8(c.token)), c.expected) << c.token;
  }
}

// The weather is compared field by field because the city does not come back as it went in: its
// "|" and "~" are removed on writing. Had they stayed, the city would have been cut at "~" and the
// later fields misread.
TEST(CloudToken, RoundTripsStyleBatteryAndWeather) {
  const CityWeatherSnapshot tricky = weather("São|Paulo~SP", -23.55, -46.63, -0.5, 80, false);
  const QString token = MascotAvatarStyle::encodeCloudToken(MascotAvatarStyle::chick, 5, tricky);
  EXPECT_EQ(MascotAvatarStyle::from(token), MascotAvatarStyle::chick);
  EXPECT_EQ(MascotAvatarStyle::decodeWatchBattery(token), 5);
  const auto back = MascotAvatarStyle::decodeCityWeather(token);
  // A fatal check, since the lines below dereference the optional.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->cityName, QStringLiteral("SãoPauloSP"));
  EXPECT_EQ(back->temperatureCelsius, -0.5);
  EXPECT_FALSE(back->isDay);
}

}  // namespace
}  // namespace duovella
