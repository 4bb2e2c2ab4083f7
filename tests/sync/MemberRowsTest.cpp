/*
 * Checks the path from the JSON reply of a room to the two snapshots made from it. decodeRows
 * turns the bytes into MemberRowDTO values or fails as a whole, keeping time stamps as text;
 * splitRows then picks one own and one partner row, parses the times, bounds the values and cleans
 * the partner's name. Rows come from row(), whose fixed values the expectations repeat, so the two
 * must change together. parseISO8601 and sanitizedPartnerDisplayName are also tested directly,
 * with their edge cases in tables.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/MemberRowJson.h"
#include "sync/MemberRowDTO.h"
#include "sync/SupabaseRESTBackend.h"

namespace duovella {
namespace {

using testing::rowsBody;

// Unix seconds of 2024-05-01 04:00:00 UTC.
constexpr double kMay1At4Utc = 1714536000;

// Name and avatar token are parameters because splitRows treats them specially; a test that needs
// another key changed edits the returned object.
QJsonObject row(const QString& deviceId, const QString& name = QStringLiteral("小满"),
                const QString& token = QStringLiteral("bunny")) {
  // The values that DecodesEveryKey reads back.
  return testing::memberRow(deviceId, {{"room_code", "AB12"},
                                       {"display_name", name},
                                       {"avatar_emoji", token},
                                       {"stress_score", 41},
                                       {"hrv_ms", 52.5},
                                       {"sleep_hours", 7.25},
                                       {"deep_sleep_hours", 1.5},
                                       {"core_sleep_hours", 4},
                                       {"rem_sleep_hours", 1.75},
                                       {"battery_percent", 64},
                                       {"is_charging", true},
                                       {"heart_rate_bpm", 72},
                                       {"resting_hr_bpm", 58},
                                       {"today_steps", 4321},
                                       {"step_goal", 8000},
                                       {"last_hug_sent_at", "2024-05-01T03:59:00+00:00"},
                                       {"last_hug_note", "[ACTION_CARE_HUG] 抱抱"},
                                       {"updated_at", "2024-05-01T04:00:00.123456+00:00"}});
}

struct TimeCase {
  const char* text;
  // Empty when the text must be refused.
  std::optional<double> unixSeconds;
};

// GoogleTest finds this through argument-dependent lookup and prints the text of a failing
// parameter instead of the bytes of the struct.
void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.text; }

// The leading colons matter: inside duovella, plain testing names the namespace of the support
// helpers, not GoogleTest's.
class ParseISO8601Test : public ::testing::TestWithParam<TimeCase> {};

// Reading is strict. A space between date and time is accepted without a zone but not together
// with a Z, seven fraction digits are too many, an offset needs its colon, and parts out of range
// such as February 30 or second 60 are refused instead of rolled over. White space around the text
// is ignored.
TEST_P(ParseISO8601Test, ReadsTheBackendsTimeStamps) {
  const TimeCase& c = GetParam();
  const auto parsed = MemberRowDTO::parseISO8601(QString::fromUtf8(c.text));
  ASSERT_EQ(parsed.has_value(), c.unixSeconds.has_value()) << c.text;
  // Doubles near 1.7e9 lie about 2.4e-7 apart, so a sum such as kMay1At4Utc + 0.123456 may differ
  // from the parsed value by rounding. The tolerance covers that and still catches a lost
  // millisecond.
  if (c.unixSeconds) EXPECT_NEAR(parsed->unixSeconds(), *c.unixSeconds, 1e-6) << c.text;
}

// Apart from the January case, the readable forms name 04:00 UTC on May 1, some with a fraction
// added: 12:00 at +08:00 and 22:30 on the day before at -05:30 are the same moment. Text without a
// zone counts as UTC+8, so 2024-01-01T08:00:00 is midnight UTC, 1704067200.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseISO8601Test,
    ::testing::Values(
        // With a zone and a fraction of any length up to six digits.
        TimeCase{"2024-05-01T04:00:00.123Z", kMay1At4Utc + 0.123},
        TimeCase{"2024-05-01T04:00:00.1Z", kMay1At4Utc + 0.1},
        TimeCase{"2024-05-01T04:00:00.12+00:00", kMay1At4Utc + 0.12},
        TimeCase{"2024-05-01T04:00:00.123456+00:00", kMay1At4Utc + 0.123456},
        TimeCase{"2024-05-01T12:00:00.5+08:00", kMay1At4Utc + 0.5},
        TimeCase{"2024-04-30T22:30:00.0001-05:30", kMay1At4Utc + 0.0001},
        // With a zone, no fraction.
        TimeCase{"2024-05-01T04:00:00Z", kMay1At4Utc}, TimeCase{"2024-05-01T06:00:00+02:00", kMay1At4Utc},
        // Without a zone: Beijing time, "T" or a space, with or without a fraction.
        TimeCase{"2024-05-01T12:00:00", kMay1At4Utc}, TimeCase{"2024-05-01 12:00:00", kMay1At4Utc},
        TimeCase{"2024-05-01T12:00:00.654321", kMay1At4Utc + 0.654321},
        TimeCase{"2024-05-01 12:00:00.654321", kMay1At4Utc + 0.654321},
        TimeCase{"2024-05-01 12:00:00.5", kMay1At4Utc + 0.5}, TimeCase{"  2024-05-01T04:00:00Z\n", kMay1At4Utc},
        TimeCase{"2024-01-01T08:00:00", 1704067200},
        // Unreadable.
        TimeCase{"", std::nullopt}, TimeCase{" \t\n", std::nullopt},
        TimeCase{"2024-05-01T04:00:00.1234567Z", std::nullopt}, TimeCase{"2024-05-01 04:00:00Z", std::nullopt},
        TimeCase{"2024-05-01T04:00:00+0800", std::nullopt}, TimeCase{"2024-05-01T04:00:00+24:00", std::nullopt},
        TimeCase{"2024-05-01T04:00:00.Z", std::nullopt}, TimeCase{"2024-05-01T04:00Z", std::nullopt},
        TimeCase{"2024-05-01", std::nullopt}, TimeCase{"2024-02-30T04:00:00Z", std::nullopt},
        TimeCase{"2024-05-01T24:00:00Z", std::nullopt}, TimeCase{"2024-05-01T04:00:60Z", std::nullopt},
        TimeCase{"2024-05-01t04:00:00z", std::nullopt}, TimeCase{"2024-05-01T04:00:00Z trailing", std::nullopt},
        TimeCase{"２０２４-05-01T04:00:00Z", std::nullopt}, TimeCase{"1714536000", std::nullopt}));

TEST(ParseISO8601, AbsentTextIsAbsent) { EXPECT_FALSE(MemberRowDTO::parseISO8601(std::nullopt)); }

TEST(MemberRowDTO, DecodesEveryKey) {
  const auto rows = MemberRowDTO::decodeRows(rowsBody({row("dev-a")}));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1);
  const MemberRowDTO& r = rows->first();
  EXPECT_EQ(r.roomCode, "AB12");
  EXPECT_EQ(r.deviceId, "dev-a");
  EXPECT_EQ(r.displayName, QStringLiteral("小满"));
  EXPECT_EQ(r.avatarEmoji, "bunny");
  EXPECT_EQ(r.stressScore, 41);
  EXPECT_EQ(r.hrvMs, 52.5);
  EXPECT_EQ(r.sleepHours, 7.25);
  EXPECT_EQ(r.deepSleepHours, 1.5);
  EXPECT_EQ(r.coreSleepHours, 4);
  EXPECT_EQ(r.remSleepHours, 1.75);
  EXPECT_EQ(r.batteryPercent, 64);
  EXPECT_TRUE(r.isCharging);
  EXPECT_EQ(r.heartRateBpm, 72);
  EXPECT_EQ(r.restingHrBpm, 58);
  EXPECT_EQ(r.todaySteps, 4321);
  EXPECT_EQ(r.stepGoal, 8000);
  EXPECT_EQ(r.lastHugSentAt, QStringLiteral("2024-05-01T03:59:00+00:00"));
  EXPECT_EQ(r.lastHugNote, QStringLiteral("[ACTION_CARE_HUG] 抱抱"));
  // Still the text as received, with its six fraction digits; splitRows makes an Instant of it
  // later.
  EXPECT_EQ(r.updatedAt, "2024-05-01T04:00:00.123456+00:00");
}

// A missing key and a null one must end alike, as an empty optional. The created_at key is one the
// DTO has no field for, and it must not make the row fail.
TEST(MemberRowDTO, OptionalKeysMayBeMissingOrNullAndUnknownKeysAreIgnored) {
  QJsonObject missing = row("dev-a");
  missing.remove("last_hug_sent_at");
  missing.remove("last_hug_note");
  missing.insert("created_at", "2024-05-01T00:00:00+00:00");
  QJsonObject null = row("dev-b");
  null.insert("last_hug_sent_at", QJsonValue::Null);
  null.insert("last_hug_note", QJsonValue::Null);
  const auto rows = MemberRowDTO::decodeRows(rowsBody({missing, null}));
  ASSERT_TRUE(rows);
  for (const MemberRowDTO& r : *rows) {
    EXPECT_FALSE(r.lastHugSentAt);
    EXPECT_FALSE(r.lastHugNote);
  }
}

// The first row stays valid and the second is spoiled, so a decoder that returned just the rows it
// could read would be caught. 41.5 must not be rounded, 1 must not count as true, and 1e30 lies
// beyond the 64-bit limit of about 9.2e18. The care keys may be absent or null, but a value of the
// wrong type still fails.
TEST(MemberRowDTO, OneBadRowFailsTheWholeReply) {
  struct Case {
    const char* name;
    std::function<void(QJsonObject&)> spoil;
  };
  const Case cases[] = {
      {"missing step_goal", [](QJsonObject& o) { o.remove("step_goal"); }},
      {"missing updated_at", [](QJsonObject& o) { o.remove("updated_at"); }},
      {"null device_id", [](QJsonObject& o) { o.insert("device_id", QJsonValue::Null); }},
      {"fraction in an integer key", [](QJsonObject& o) { o.insert("stress_score", 41.5); }},
      {"text in a number key", [](QJsonObject& o) { o.insert("hrv_ms", "52"); }},
      {"number in a boolean key", [](QJsonObject& o) { o.insert("is_charging", 1); }},
      {"number in a text key", [](QJsonObject& o) { o.insert("display_name", 7); }},
      {"number as the care note", [](QJsonObject& o) { o.insert("last_hug_note", 3); }},
      {"number as the care time", [](QJsonObject& o) { o.insert("last_hug_sent_at", 1714536000); }},
      {"integer beyond 64 bits", [](QJsonObject& o) { o.insert("today_steps", 1e30); }},
      // An identifier cannot be cut, and the table holds none longer.
      {"device id longer than the table holds", [](QJsonObject& o) { o.insert("device_id", QString(65, u'd')); }},
      {"ten-megabyte device id", [](QJsonObject& o) { o.insert("device_id", QString(10 * 1024 * 1024, u'd')); }},
  };
  for (const Case& c : cases) {
    QJsonObject bad = row("dev-b");
    c.spoil(bad);
    EXPECT_FALSE(MemberRowDTO::decodeRows(rowsBody({row("dev-a"), bad}))) << c.name;
  }
}

TEST(MemberRowDTO, ADeviceIdOfSixtyFourCodePointsIsTheLongestTaken) {
  // Each emoji takes two UTF-16 units, so this id is 128 units long yet counts as 64 code points
  // and is taken. The letter added below makes 65 and is refused. A limit on QString::size() would
  // wrongly refuse the first.
  const QString astral = QStringLiteral(u"😀").repeated(64);
  EXPECT_TRUE(MemberRowDTO::decodeRows(rowsBody({row(QString(64, u'd')), row(astral)})));
  EXPECT_FALSE(MemberRowDTO::decodeRows(rowsBody({row(astral + QStringLiteral("d"))})));
}

TEST(MemberRowDTO, OnlyAJsonArrayOfObjectsDecodes) {
  // An empty room is a valid reply: the optional is set and holds an empty list, which callers can
  // tell from the failures below.
  EXPECT_TRUE(MemberRowDTO::decodeRows("[]"));
  for (const QByteArray body : {QByteArray(), QByteArray("null"), QByteArray("{}"), QByteArray("[1]"),
                                QByteArray("[null]"), QByteArray("<html>502</html>"), QByteArray("[{\"room_code\":")})
    EXPECT_FALSE(MemberRowDTO::decodeRows(body)) << body.constData();
}

// Dereferences without a check, so o must be a row that fromJson accepts. Overlong names and large
// numbers within 64 bits qualify, since splitRows is what bounds them.
MemberRowDTO dto(const QJsonObject& o) { return *MemberRowDTO::fromJson(o); }

// Order decides which rows count. For own, own2 the later own row wins, so the style is kitty; for
// b, a the first foreign row wins, so the partner is dev-b. With own, a, b the second foreign row
// is dropped.
TEST(SplitRows, TakesTheLastOwnRowAndTheFirstPartnerRow) {
  const Instant now = Instant::fromUnixSeconds(1800000000);
  const MemberRowDTO own = dto(row("me-1", QStringLiteral("我"), QStringLiteral("cloud")));
  QJsonObject ownLater = row("me-1", QStringLiteral("我"), QStringLiteral("kitty"));
  const MemberRowDTO own2 = dto(ownLater);
  const MemberRowDTO a = dto(row("dev-a", QStringLiteral("阿一")));
  const MemberRowDTO b = dto(row("dev-b", QStringLiteral("阿二")));

  struct Case {
    const char* name;
    QList<MemberRowDTO> rows;
    std::optional<QString> confirmedStyle;
    std::optional<QString> partnerId;
  };
  const Case cases[] = {
      {"own, A, B", {own, a, b}, QStringLiteral("cloud"), QStringLiteral("dev-a")},
      {"A, own", {a, own}, QStringLiteral("cloud"), QStringLiteral("dev-a")},
      {"own, own again", {own, own2}, QStringLiteral("kitty"), std::nullopt},
      {"B, A", {b, a}, std::nullopt, QStringLiteral("dev-b")},
      {"empty", {}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const RoomSyncResult result = SupabaseRESTBackend::splitRows(c.rows, QStringLiteral("me-1"), now);
    ASSERT_EQ(result.myConfirmedSnapshot.has_value(), c.confirmedStyle.has_value()) << c.name;
    if (c.confirmedStyle) {
      EXPECT_EQ(result.myConfirmedSnapshot->avatarEmoji, *c.confirmedStyle) << c.name;
      // The same name in a partner's row would come out as TA.
      EXPECT_EQ(result.myConfirmedSnapshot->displayName, QStringLiteral("我")) << "own name is never changed";
    }
    ASSERT_EQ(result.partnerSnapshot.has_value(), c.partnerId.has_value()) << c.name;
    if (c.partnerId) EXPECT_EQ(result.partnerSnapshot->id, *c.partnerId) << c.name;
  }
}

// Both ids would equal me-1 after lower-casing or trimming. They count as foreign rows instead,
// and the first of the two becomes the partner.
TEST(SplitRows, DeviceIdsMatchExactly) {
  const RoomSyncResult result =
      SupabaseRESTBackend::splitRows({dto(row("ME-1")), dto(row(" me-1"))}, QStringLiteral("me-1"), Instant());
  EXPECT_FALSE(result.myConfirmedSnapshot);
  ASSERT_TRUE(result.partnerSnapshot);
  EXPECT_EQ(result.partnerSnapshot->id, "ME-1");
}

// The token bunny|77 carries two values: the part before the bar is the avatar, the number after
// it the watch battery. There is no third part, so the weather stays empty.
TEST(SplitRows, BuildsTheSnapshotFromTheRowAndItsAvatarToken) {
  const Instant now = Instant::fromUnixSeconds(1800000000);
  const RoomSyncResult result = SupabaseRESTBackend::splitRows(
      {dto(row("dev-a", QStringLiteral("  阿一 "), QStringLiteral("bunny|77")))}, QStringLiteral("me"), now);
  ASSERT_TRUE(result.partnerSnapshot);
  const VitalSnapshot& s = *result.partnerSnapshot;
  EXPECT_EQ(s.id, "dev-a");
  EXPECT_EQ(s.displayName, QStringLiteral("阿一"));
  EXPECT_EQ(s.avatarEmoji, "bunny");
  EXPECT_EQ(s.watchBatteryPercent, 77);
  EXPECT_FALSE(s.cityWeather);
  EXPECT_EQ(s.stressScore, 41);
  EXPECT_EQ(s.hrvMilliseconds, 52.5);
  EXPECT_EQ(s.sleepHours, 7.25);
  EXPECT_EQ(s.deepSleepHours, 1.5);
  EXPECT_EQ(s.coreSleepHours, 4);
  EXPECT_EQ(s.remSleepHours, 1.75);
  EXPECT_EQ(s.batteryPercent, 64);
  EXPECT_TRUE(s.isCharging);
  EXPECT_EQ(s.heartRateBPM, 72);
  EXPECT_EQ(s.restingHeartRateBPM, 58);
  EXPECT_EQ(s.todaySteps, 4321);
  EXPECT_EQ(s.stepGoal, 8000);
  EXPECT_EQ(s.lastHugNote, QStringLiteral("[ACTION_CARE_HUG] 抱抱"));
  ASSERT_TRUE(s.lastHugSentAt);
  // The row's care time is 03:59:00, sixty seconds before the reference time.
  EXPECT_NEAR(s.lastHugSentAt->unixSeconds(), kMay1At4Utc - 60, 1e-6);
  EXPECT_NEAR(s.updatedAt.unixSeconds(), kMay1At4Utc + 0.123456, 1e-6);
}

// These numbers survive decoding because they fit 64 bits or a double; splitRows then moves each
// to its nearest limit. A stress score of 1e18 becomes 96, sleep of -5 becomes 0 and 1e15 steps
// become 1000000. The own row comes from the server too and is bounded in the same way as the
// partner's.
TEST(SplitRows, ValuesBeyondTheTablesLimitsAreBoundedInBothSnapshots) {
  QJsonObject hostile =
      row("dev-a", QString(10 * 1024 * 1024, u'M') + QStringLiteral(u"\u202E"),
          QStringLiteral("kitty|50|") + QString(600, u'c') + QStringLiteral("~30.29~120.16~12.0~61~1"));
  hostile.insert("last_hug_note", QStringLiteral("[hug]") + QString(100000, u'n'));
  hostile.insert("hrv_ms", 1e308);
  hostile.insert("stress_score", 1e18);
  hostile.insert("sleep_hours", -5);
  hostile.insert("battery_percent", -1e15);
  hostile.insert("heart_rate_bpm", 1e15);
  hostile.insert("today_steps", 1e15);
  QJsonObject own = hostile;
  own.insert("device_id", "me");
  const RoomSyncResult result =
      SupabaseRESTBackend::splitRows({dto(hostile), dto(own)}, QStringLiteral("me"), Instant());
  ASSERT_TRUE(result.partnerSnapshot && result.myConfirmedSnapshot);
  for (const VitalSnapshot& s : {*result.partnerSnapshot, *result.myConfirmedSnapshot}) {
    EXPECT_EQ(s.displayName, QString(100, u'M'));
    // 500 characters in total: the five of the [hug] prefix and 495 of the text behind it.
    EXPECT_EQ(s.lastHugNote, QStringLiteral("[hug]") + QString(495, u'n'));
    EXPECT_EQ(s.hrvMilliseconds, 1000);
    EXPECT_EQ(s.stressScore, 96);
    EXPECT_EQ(s.sleepHours, 0);
    EXPECT_EQ(s.batteryPercent, 0);
    EXPECT_EQ(s.heartRateBPM, 300);
    EXPECT_EQ(s.todaySteps, 1000000);
    // The token is cut at 500 before it is read: its city runs past the cut, so no weather is left.
    EXPECT_EQ(s.avatarEmoji, "kitty");
    // The avatar and this number sit in the first nine characters of the token, well before the
    // cut.
    EXPECT_EQ(s.watchBatteryPercent, 50);
    EXPECT_FALSE(s.cityWeather);
  }
}

TEST(SplitRows, TimeStampsThatDoNotParse) {
  // The quarter second makes a fallback to now easy to recognise. An update time that cannot be
  // read is replaced by now, whereas an empty or blank care time leaves lastHugSentAt empty.
  const Instant now = Instant::fromUnixSeconds(1800000000.25);
  struct Case {
    const char* name;
    // A QJsonValue and not a QString, so that a case can also send null.
    QJsonValue lastHugSentAt;
    QJsonValue updatedAt;
    std::optional<double> expectedHug;
    double expectedUpdate;
  };
  const Case cases[] = {
      {"zone-less Beijing time", "2024-05-01 11:59:00", "2024-05-01 12:00:00", kMay1At4Utc - 60, kMay1At4Utc},
      {"milliseconds kept", QJsonValue::Null, "2024-05-01T04:00:00.123Z", std::nullopt, kMay1At4Utc + 0.123},
      {"empty care time, unreadable update", "", "gestern", std::nullopt, now.unixSeconds()},
      {"blank care time", "  \n", "", std::nullopt, now.unixSeconds()},
  };
  for (const Case& c : cases) {
    QJsonObject o = row("dev-a");
    o.insert("last_hug_sent_at", c.lastHugSentAt);
    o.insert("updated_at", c.updatedAt);
    const RoomSyncResult result = SupabaseRESTBackend::splitRows({dto(o)}, QStringLiteral("me"), now);
    ASSERT_TRUE(result.partnerSnapshot) << c.name;
    EXPECT_EQ(result.partnerSnapshot->lastHugSentAt.has_value(), c.expectedHug.has_value()) << c.name;
    if (c.expectedHug) EXPECT_NEAR(result.partnerSnapshot->lastHugSentAt->unixSeconds(), *c.expectedHug, 1e-6);
    EXPECT_NEAR(result.partnerSnapshot->updatedAt.unixSeconds(), c.expectedUpdate, 1e-6) << c.name;
    // The note is kept even when its time is absent.
    EXPECT_EQ(result.partnerSnapshot->lastHugNote, QStringLiteral("[ACTION_CARE_HUG] 抱抱")) << c.name;
  }
}

// 我 means "me", so as the label of a partner it would point at the wrong person. The comparison
// comes after trimming, which includes the ideographic space U+3000, and needs the whole name to
// match, so 我们 stays. Markup characters pass through unchanged.
TEST(SanitizedPartnerDisplayName, ShowsTaForNoNameOrTheDefaultOwnName) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("我"), QStringLiteral("TA")},
      {QStringLiteral("  我 \n"), QStringLiteral("TA")},
      {QString(), QStringLiteral("TA")},
      {QStringLiteral(" \t"), QStringLiteral("TA")},
      {QStringLiteral("\u3000我\u3000"), QStringLiteral("TA")},
      {QStringLiteral("  小满  "), QStringLiteral("小满")},
      {QStringLiteral("我们"), QStringLiteral("我们")},
      {QStringLiteral("<b>Neva</b>"), QStringLiteral("<b>Neva</b>")},
  };
  for (const auto& [name, shown] : cases)
    EXPECT_EQ(SupabaseRESTBackend::sanitizedPartnerDisplayName(name), shown) << name.toStdString();
}

// Direction controls are removed before the name is compared with the default: U+202E, 我 and
// U+2069 between spaces leave 我 and therefore give TA, and a name made of controls alone ends
// empty and gives TA as well. Right-to-left letters themselves stay. Combining marks are capped at
// eight, so Z with 99 accents keeps 8 of them.
TEST(SanitizedPartnerDisplayName, DropsBidiControlsCapsMarksAndCutsToAHundredCharacters) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral(u"\u202Eyrollam"), QStringLiteral("yrollam")},
      {QStringLiteral(u"\u202DMallory\u202C"), QStringLiteral("Mallory")},
      {QStringLiteral(u"\u202Bמרים"), QStringLiteral(u"מרים")},
      {QStringLiteral(u"\u2067מרים\u2069"), QStringLiteral(u"מרים")},
      {QStringLiteral(u" \u202E我\u2069 "), QStringLiteral("TA")},
      {QStringLiteral(u"\u202E\u2066"), QStringLiteral("TA")},
      {QStringLiteral("Z") + QString(99, QChar(0x0301)), QStringLiteral("Z") + QString(8, QChar(0x0301))},
      {QString(10 * 1024 * 1024, u'n'), QString(100, u'n')},
  };
  for (const auto& [name, shown] : cases)
    EXPECT_EQ(SupabaseRESTBackend::sanitizedPartnerDisplayName(name), shown) << name.left(20).toStdString();
}

}  // namespace
}  // namespace duovella
