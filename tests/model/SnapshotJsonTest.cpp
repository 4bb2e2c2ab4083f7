/*
 * Pins down the JSON form of the two snapshot records: the keys written, the form of times and
 * extreme numbers, and the input that makes decoding give nothing. Many tests encode a fixture,
 * alter the parsed object and decode it again, so that a failure points at the altered key. Both
 * directions are all or nothing: one bad field, even inside the nested weather, refuses the whole
 * record. The round trips rely on == noticing differences, which the equality test at the end
 * checks.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <functional>
#include <limits>

#include "SnapshotFixtures.h"
#include "model/VitalSnapshot.h"

namespace duovella {
namespace {

using testing::bareSnapshot;
using testing::fullSnapshot;
using testing::hangzhouWeather;

// Bytes that don't parse give an empty object, so a failed parse shows up in the callers as
// missing keys.
QJsonObject objectOf(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).object(); }

QByteArray bytesOf(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

TEST(SnapshotJson, RoundTripsFullAndBareSnapshots) {
  // Between them the two fixtures cover each optional field of VitalSnapshot both present and
  // absent.
  for (const VitalSnapshot& s : {fullSnapshot(), bareSnapshot()}) {
    const auto bytes = s.encode();
    ASSERT_TRUE(bytes);
    const auto back = VitalSnapshot::decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
  }
}

TEST(SnapshotJson, LeavesAbsentOptionalsOut) {
  const QJsonObject o = objectOf(*bareSnapshot().encode());
  for (const char* key : {"watchBatteryPercent", "lastHugSentAt", "lastHugNote", "cityWeather"}) {
    EXPECT_FALSE(o.contains(QLatin1String(key))) << key;
  }
  // The weather has two optionals of its own, which bareSnapshot can't cover because it drops the
  // whole weather object.
  CityWeatherSnapshot w = hangzhouWeather();
  w.temperatureCelsius.reset();
  w.weatherCode.reset();
  const QJsonObject wo = objectOf(*w.encode());
  EXPECT_FALSE(wo.contains(QLatin1String("temperatureCelsius")));
  EXPECT_FALSE(wo.contains(QLatin1String("weatherCode")));
  EXPECT_EQ(CityWeatherSnapshot::decode(*w.encode()), w);
}

TEST(SnapshotJson, WritesEveryFieldUnderItsNameCompactly) {
  const QByteArray bytes = *fullSnapshot().encode();
  EXPECT_FALSE(bytes.contains('\n'));
  // No text in the fixture contains a quote, colon and space in a row, so a match could come just
  // from spaced-out formatting. The same holds for the comma search below.
  EXPECT_FALSE(bytes.contains("\": ")) << bytes.toStdString();
  EXPECT_FALSE(bytes.contains(", \"")) << bytes.toStdString();
  const QJsonObject o = objectOf(bytes);
  const QStringList keys{
      "id",         "displayName",         "avatarEmoji",    "stressScore",         "hrvMilliseconds",
      "sleepHours", "deepSleepHours",      "coreSleepHours", "remSleepHours",       "batteryPercent",
      "isCharging", "watchBatteryPercent", "heartRateBPM",   "restingHeartRateBPM", "todaySteps",
      "stepGoal",   "lastHugSentAt",       "lastHugNote",    "cityWeather",         "updatedAt"};
  // Equal sizes, together with the presence of each listed key, mean that no further key is
  // written.
  EXPECT_EQ(o.size(), keys.size());
  for (const QString& key : keys) EXPECT_TRUE(o.contains(key)) << key.toStdString();
  EXPECT_EQ(o.value("displayName").toString(), QStringLiteral("小满"));
  EXPECT_TRUE(o.value("isCharging").isBool());
  EXPECT_EQ(o.value("cityWeather").toObject().value("cityName").toString(), QStringLiteral("杭州"));
  EXPECT_EQ(o.value("cityWeather").toObject().size(), 6);
}

TEST(SnapshotJson, StoresPointsInTimeAsSecondsSince2001) {
  VitalSnapshot s = bareSnapshot();
  // The Unix time of 2001-01-01 UTC is 978307200, and 1704067200 - 978307200 = 725760000, the
  // number expected below.
  s.updatedAt = Instant::fromUnixSeconds(1704067200);  // 2024-01-01 00:00:00 UTC
  const QByteArray bytes = *s.encode();
  // The text is checked as well as the value, because 7.2576e+08 would read back as the same
  // number.
  EXPECT_TRUE(bytes.contains("\"updatedAt\":725760000")) << bytes.toStdString();
  EXPECT_EQ(objectOf(bytes).value("updatedAt").toDouble(), 725760000.0);
  // 0.125 is exact in binary, so the comparison needs no tolerance.
  s.lastHugSentAt = Instant::fromReferenceSeconds(0.125);
  EXPECT_EQ(objectOf(*s.encode()).value("lastHugSentAt").toDouble(), 0.125);
}

TEST(SnapshotJson, NullOrMissingOptionalReadsAsAbsent) {
  QJsonObject o = objectOf(*fullSnapshot().encode());
  for (const char* key : {"watchBatteryPercent", "lastHugSentAt", "lastHugNote", "cityWeather"}) {
    // Null has to mean the same as a missing key, so nulling these four turns the full record into
    // the bare one.
    o.insert(QLatin1String(key), QJsonValue::Null);
  }
  auto back = VitalSnapshot::decode(bytesOf(o));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, bareSnapshot());

  QJsonObject w = objectOf(*hangzhouWeather().encode());
  // One optional is null and the other is gone, which covers both forms of absence in a single
  // decode.
  w.insert("temperatureCelsius", QJsonValue::Null);
  w.remove("weatherCode");
  const auto weather = CityWeatherSnapshot::decode(bytesOf(w));
  ASSERT_TRUE(weather);
  EXPECT_FALSE(weather->temperatureCelsius);
  EXPECT_FALSE(weather->weatherCode);
}

TEST(SnapshotJson, IgnoresUnknownKeysAndKeyOrder) {
  QJsonObject o = objectOf(*fullSnapshot().encode());
  // An array is a type that none of the known fields use, so an unknown key has to be skipped
  // whatever its value looks like.
  o.insert("somethingNew", QJsonArray{1, 2});
  EXPECT_EQ(VitalSnapshot::decode(bytesOf(o)), fullSnapshot());
  // Hand-written with keys in another order.
  const QByteArray handWritten =
      R"({"isDay":false,"weatherCode":3,"longitude":-0.13,"cityName":"London","latitude":51.51})";
  const auto w = CityWeatherSnapshot::decode(handWritten);
  ASSERT_TRUE(w);
  // The text has no temperatureCelsius, hence the nullopt in fourth place; the values follow the
  // field order of the struct.
  EXPECT_EQ(*w, (CityWeatherSnapshot{"London", 51.51, -0.13, std::nullopt, 3, false}));
}

// One way to damage a valid record. The name becomes part of the test's name, so GoogleTest needs
// it to be unique and made of letters and digits.
struct Corruption {
  const char* name;
  // Takes the record by reference, so a case can change one key or assign a whole new object, as
  // the weather cases do.
  std::function<void(QJsonObject&)> apply;
};

class SnapshotJsonCorruption : public ::testing::TestWithParam<Corruption> {};

TEST_P(SnapshotJsonCorruption, FailsTheWholeRecord) {
  QJsonObject o = objectOf(*fullSnapshot().encode());
  // The object comes from a valid record, so the refusals below are due to this one change. Both
  // ways in are then checked: decode starts from bytes, fromJson from an object already parsed.
  GetParam().apply(o);
  EXPECT_FALSE(VitalSnapshot::decode(bytesOf(o)));
  EXPECT_FALSE(VitalSnapshot::fromJson(o));
}

// Returns a copy of o in which one key of its weather is set to v, or removed when v is Undefined.
// Undefined can serve as that signal because JSON has no such value, while a null v would still be
// written as null. The weather object is itself a copy, so it is inserted again at the end.
QJsonObject withWeather(QJsonObject o, const char* key, QJsonValue v) {
  QJsonObject w = o.value("cityWeather").toObject();
  if (v.isUndefined())
    w.remove(QLatin1String(key));
  else
    w.insert(QLatin1String(key), v);
  o.insert("cityWeather", w);
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotJsonCorruption,
    ::testing::Values(
        Corruption{"missingStepGoal", [](QJsonObject& o) { o.remove("stepGoal"); }},
        Corruption{"missingUpdatedAt", [](QJsonObject& o) { o.remove("updatedAt"); }},
        Corruption{"missingId", [](QJsonObject& o) { o.remove("id"); }},
        Corruption{"nullRequired", [](QJsonObject& o) { o.insert("displayName", QJsonValue::Null); }},
        Corruption{"stringForInteger", [](QJsonObject& o) { o.insert("batteryPercent", "54"); }},
        Corruption{"fractionForInteger", [](QJsonObject& o) { o.insert("stressScore", 61.5); }},
        Corruption{"numberForBool", [](QJsonObject& o) { o.insert("isCharging", 1); }},
        Corruption{"numberForText", [](QJsonObject& o) { o.insert("avatarEmoji", 3); }},
        Corruption{"textForDouble", [](QJsonObject& o) { o.insert("sleepHours", "6.8"); }},
        Corruption{"textForTime", [](QJsonObject& o) { o.insert("updatedAt", "2024-01-01"); }},
        Corruption{"wrongOptionalType", [](QJsonObject& o) { o.insert("lastHugNote", 5); }},
        Corruption{"fractionalWatchBattery", [](QJsonObject& o) { o.insert("watchBatteryPercent", 7.5); }},
        Corruption{"weatherNotObject", [](QJsonObject& o) { o.insert("cityWeather", "杭州"); }},
        Corruption{"weatherMissingCity", [](QJsonObject& o) { o = withWeather(o, "cityName", QJsonValue::Undefined); }},
        Corruption{"weatherMissingIsDay", [](QJsonObject& o) { o = withWeather(o, "isDay", QJsonValue::Undefined); }},
        Corruption{"weatherTextCode", [](QJsonObject& o) { o = withWeather(o, "weatherCode", "61"); }},
        Corruption{"weatherBoolTemperature", [](QJsonObject& o) { o = withWeather(o, "temperatureCelsius", true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnapshotJson, RejectsDocumentsThatAreNotObjects) {
  // Mixes malformed text, such as a lone brace, with valid JSON whose top level isn't an object,
  // such as 42. Both kinds have to give the same empty result.
  for (const char* bytes : {"", "[]", "null", "42", "{", "{\"id\":}", "\"text\""}) {
    EXPECT_FALSE(VitalSnapshot::decode(bytes)) << bytes;
    EXPECT_FALSE(CityWeatherSnapshot::decode(bytes)) << bytes;
  }
}

TEST(SnapshotJson, AcceptsWholeNumbersWrittenAsDoubles) {
  QJsonObject o = objectOf(*fullSnapshot().encode());
  o.insert("hrvMilliseconds", 40);
  // The ".0" is put in as text because the spelling is what matters: 8000.0 is a whole number and
  // has to be accepted, unlike the 61.5 refused above. The search relies on compact output and on
  // the fixture's step goal.
  const QByteArray bytes = bytesOf(o).replace("\"stepGoal\":8000", "\"stepGoal\":8000.0");
  const auto back = VitalSnapshot::decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->hrvMilliseconds, 40.0);
  EXPECT_EQ(back->stepGoal, 8000);
}

TEST(SnapshotJson, NonFiniteDoublesFailTheWholeEncoding) {
  // Qt writes a non-finite double as null, which a reader would take for absence in an optional
  // field. The encoding therefore has to fail instead.
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (double d : bad) {
    // Each copy is spoiled in one place: two plain doubles, two times, and one required and one
    // optional weather number. The full record is needed because the last two write through
    // cityWeather, which has to be present.
    std::vector<VitalSnapshot> cases(6, fullSnapshot());
    cases[0].hrvMilliseconds = d;
    cases[1].remSleepHours = d;
    cases[2].updatedAt = Instant::fromReferenceSeconds(d);
    cases[3].lastHugSentAt = Instant::fromReferenceSeconds(d);
    cases[4].cityWeather->latitude = d;
    cases[5].cityWeather->temperatureCelsius = d;
    for (size_t i = 0; i < cases.size(); ++i) {
      EXPECT_FALSE(cases[i].encode()) << i;
      EXPECT_FALSE(cases[i].toJson()) << i;
    }
    CityWeatherSnapshot w = hangzhouWeather();
    w.longitude = d;
    EXPECT_FALSE(w.encode());
  }
}

TEST(SnapshotJson, KeepsExtremeIntegersExactly) {
  VitalSnapshot s = bareSnapshot();
  // 9223372036854775807 is far above 2^53, from where a double can't hold every integer. A detour
  // through double would turn it into 2^63 and fail the comparison.
  s.todaySteps = std::numeric_limits<qint64>::max();
  s.stepGoal = std::numeric_limits<qint64>::min();
  EXPECT_EQ(VitalSnapshot::decode(*s.encode()), s);
}

TEST(SnapshotEquality, ComparesEveryField) {
  const VitalSnapshot a = fullSnapshot();
  // The steps of 0.001 seconds and 1e-9 show that the comparison is exact, with no tolerance.
  // Other changes clear an optional, one of them inside the weather, to show that presence and
  // nested fields count too.
  std::vector<std::function<void(VitalSnapshot&)>> changes{
      [](VitalSnapshot& s) { s.cityWeather->isDay = false; },
      [](VitalSnapshot& s) { s.cityWeather.reset(); },
      [](VitalSnapshot& s) { s.cityWeather->weatherCode.reset(); },
      [](VitalSnapshot& s) { s.lastHugNote = QString(); },
      [](VitalSnapshot& s) { s.watchBatteryPercent.reset(); },
      [](VitalSnapshot& s) { s.updatedAt = s.updatedAt.addingSeconds(0.001); },
      [](VitalSnapshot& s) { s.hrvMilliseconds += 1e-9; },
      [](VitalSnapshot& s) { s.id = QStringLiteral("me"); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    VitalSnapshot b = a;
    changes[i](b);
    EXPECT_NE(a, b) << i;
  }
  // Without an equal pair, an operator that called everything different would pass the loop above.
  EXPECT_EQ(a, fullSnapshot());
}

}  // namespace
}  // namespace duovella
