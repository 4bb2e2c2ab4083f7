/*
 * Runs the couple's profile store against a fake phone whose preferences, clock and random draws
 * the tests control. Preferences are the state shared between launches: a test plants values
 * there, starts a store, then checks both what the store reports and what it left behind. Starting
 * a store already does work, since it settles the draft room code, removes a legacy key and may
 * drop a stale pairing, so draws and stored values must be in place beforehand. The later tests
 * cover consumeUnseenHug, which turns a partner's latest note into a toast at most once by keeping
 * time and text marks in the same preferences.
 */
#include <gtest/gtest.h>

#include <limits>

#include "SnapshotFixtures.h"
#include "model/CoupleProfileStore.h"
#include "model/QuickCareAction.h"
#include "model/SharedSnapshotStore.h"
#include "model/SnapshotLimits.h"
#include "platform/testing/FakePlatform.h"
#include "support/HostileText.h"

namespace duovella {
namespace {

using testing::bareSnapshot;
using testing::hangzhouWeather;

// Position matters as well as content, because a draw is an index into this string: 0 is A and 31
// is 9. I, O, 0 and 1 are left out, which makes 32 symbols.
const QString kAlphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");

// Draw indices that spell `code` from the room code alphabet.
QList<quint32> drawsFor(const QString& code) {
  // "K7M2QX" becomes 9, 29, 11, 24, 14, 21. A character outside the alphabet would give -1 and
  // wrap to a huge index, so callers must pass codes spelled from it.
  QList<quint32> draws;
  for (QChar c : code) draws.append(quint32(kAlphabet.indexOf(c)));
  return draws;
}

class CoupleProfileStoreTest : public ::testing::Test {
 protected:
  // Lives for the whole test, so what one store writes to its preferences is there for the next
  // one.
  FakePlatform phone;
  JsonFilePreferences& prefs() { return phone.preferences(); }
  // Stands for an app restart: preferences are relaunched first, so the new store works from what
  // was stored and not from what an earlier store held in memory.
  std::unique_ptr<CoupleProfileStore> launch() {
    phone.relaunchPreferences();
    return std::make_unique<CoupleProfileStore>(phone.platform());
  }
  // The room is fixed at ROOM42, matching the room in the pairing cases, so that the connected
  // flag is the one thing that varies.
  void saveBundle(bool connected) {
    SharedSnapshotStore::saveBundle(phone.platform(), bareSnapshot(), bareSnapshot(), QStringLiteral("ROOM42"), "d",
                                    connected);
  }
};

// The draws are queued before the store is built because the constructor consumes them for the
// draft code.
TEST_F(CoupleProfileStoreTest, FirstStartGivesDefaultsAndStoresADraftCode) {
  phone.random().draws = drawsFor("K7M2QX");
  CoupleProfileStore store(phone.platform());
  EXPECT_EQ(store.nickname(), QStringLiteral("我"));
  EXPECT_EQ(store.avatarEmoji(), QStringLiteral("cloud"));
  EXPECT_FALSE(store.pairedRoomCode());
  EXPECT_FALSE(store.isPaired());
  EXPECT_FALSE(store.preferLiveHealthKit());
  EXPECT_FALSE(store.myCityWeather());
  EXPECT_EQ(store.draftRoomCode(), QStringLiteral("K7M2QX"));
  EXPECT_EQ(prefs().string(CoupleProfileStore::kDraftRoomCodeKey), QStringLiteral("K7M2QX"));
  EXPECT_FALSE(store.deviceId().isEmpty());
  EXPECT_EQ(prefs().string("duovella.device_id"), store.deviceId());
  // Only the identity mirrors and the draft code were written.
  EXPECT_FALSE(prefs().contains(CoupleProfileStore::kNicknameKey));
  EXPECT_FALSE(prefs().contains(CoupleProfileStore::kAvatarKey));
  EXPECT_FALSE(prefs().contains(CoupleProfileStore::kPreferLiveHealthKitKey));
}

TEST_F(CoupleProfileStoreTest, EveryPropertySurvivesARelaunch) {
  {
    // The inner scope ends this store before the second launch, so the values read below can come
    // from nowhere but preferences.
    auto store = launch();
    // The spaces around the nickname are part of the check: it is stored and returned untrimmed.
    store->setNickname(QStringLiteral(" 小满 "));
    store->setAvatarEmoji(QStringLiteral("bear"));
    store->setPairedRoomCode(QStringLiteral("AB12CD"));
    store->setPreferLiveHealthKit(true);
    store->setMyCityWeather(hangzhouWeather());
  }
  auto store = launch();
  EXPECT_EQ(store->nickname(), QStringLiteral(" 小满 "));
  EXPECT_EQ(store->avatarEmoji(), QStringLiteral("bear"));
  EXPECT_EQ(store->pairedRoomCode(), QStringLiteral("AB12CD"));
  EXPECT_TRUE(store->isPaired());
  EXPECT_TRUE(store->preferLiveHealthKit());
  EXPECT_EQ(store->myCityWeather(), hangzhouWeather());
  EXPECT_EQ(CityWeatherSnapshot::decode(*prefs().data(CoupleProfileStore::kMyCityWeatherKey)), hangzhouWeather());
}

// An absent value deletes the key instead of storing an empty one. Both values are set first so
// that there is something to delete.
TEST_F(CoupleProfileStoreTest, AbsentValuesRemoveTheirKeys) {
  auto store = launch();
  store->setPairedRoomCode(QStringLiteral("AB12CD"));
  store->setMyCityWeather(hangzhouWeather());
  store->setPairedRoomCode(std::nullopt);
  store->setMyCityWeather(std::nullopt);
  EXPECT_FALSE(prefs().contains(CoupleProfileStore::kPairedRoomCodeKey));
  EXPECT_FALSE(prefs().contains(CoupleProfileStore::kMyCityWeatherKey));
}

// Infinity has no JSON form, so this weather cannot be stored. The key has to go as well: leaving
// it would bring the earlier Hangzhou weather back at the next launch, although it had been
// replaced.
TEST_F(CoupleProfileStoreTest, WeatherThatCannotBeEncodedRemovesTheKey) {
  auto store = launch();
  store->setMyCityWeather(hangzhouWeather());
  CityWeatherSnapshot broken = hangzhouWeather();
  broken.temperatureCelsius = std::numeric_limits<double>::infinity();
  store->setMyCityWeather(broken);
  EXPECT_FALSE(prefs().contains(CoupleProfileStore::kMyCityWeatherKey));
  EXPECT_FALSE(launch()->myCityWeather());
}

// Setting a value equal to the current one emits nothing, hence one signal for two identical
// calls. The live-data flag already starts as false, so assigning false gives none at all.
TEST_F(CoupleProfileStoreTest, ChangesAreAnnouncedOnce) {
  auto store = launch();
  int nickname = 0, room = 0, live = 0, draft = 0;
  QObject::connect(store.get(), &CoupleProfileStore::nicknameChanged, [&] { ++nickname; });
  QObject::connect(store.get(), &CoupleProfileStore::pairedRoomCodeChanged, [&] { ++room; });
  QObject::connect(store.get(), &CoupleProfileStore::preferLiveHealthKitChanged, [&] { ++live; });
  QObject::connect(store.get(), &CoupleProfileStore::draftRoomCodeChanged, [&] { ++draft; });
  store->setNickname("a");
  store->setNickname("a");
  store->setPairedRoomCode(QStringLiteral("X"));
  store->setPairedRoomCode(QStringLiteral("X"));
  store->setPreferLiveHealthKit(false);
  store->regenerateDraftCode();
  EXPECT_EQ(nickname, 1);
  EXPECT_EQ(room, 1);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(draft, 1);
  // Assigning the live-data flag always writes it, even unchanged.
  EXPECT_EQ(prefs().boolean(CoupleProfileStore::kPreferLiveHealthKitKey), false);
}

// A stored value may be an emoji or a full cloud token. It is reduced to its style on reading, so
// "bunny|85|..." is reported as bunny while preferences keep the longer text.
TEST_F(CoupleProfileStoreTest, StoredAvatarIsReadLenientlyButNotRewritten) {
  const std::pair<const char*, const char*> cases[] = {
      {"🐰", "bunny"}, {"cat", "cloud"}, {"bunny|85|杭州~1~2", "bunny"}, {"", "cloud"}, {" star ", "star"}};
  for (const auto& [stored, expected] : cases) {
    prefs().setString(CoupleProfileStore::kAvatarKey, QString::fromUtf8(stored));
    EXPECT_EQ(launch()->avatarEmoji(), QString::fromUtf8(expected)) << stored;
    EXPECT_EQ(prefs().string(CoupleProfileStore::kAvatarKey), QString::fromUtf8(stored));
  }
}

// Three kinds of unusable value: weather without coordinates, a number where text belongs, and
// text where a boolean belongs. The text "true" is not converted, so the flag stays at its default
// of false.
TEST_F(CoupleProfileStoreTest, UndecodableStoredValuesReadAsDefaults) {
  prefs().setData(CoupleProfileStore::kMyCityWeatherKey, "{\"cityName\":\"x\"}");
  prefs().setInteger(CoupleProfileStore::kNicknameKey, 5);
  prefs().setString(CoupleProfileStore::kPreferLiveHealthKitKey, "true");
  auto store = launch();
  EXPECT_FALSE(store->myCityWeather());
  EXPECT_EQ(store->nickname(), QStringLiteral("我"));
  EXPECT_FALSE(store->preferLiveHealthKit());
}

// A code counts as present if something is left after ignoring whitespace. An empty string is
// still a set value, unlike std::nullopt, yet it does not count as paired.
TEST_F(CoupleProfileStoreTest, BlankRoomCodeIsNotPaired) {
  auto store = launch();
  for (const QString& code : {QStringLiteral("   "), QString(), QStringLiteral("\n")}) {
    store->setPairedRoomCode(code);
    EXPECT_FALSE(store->isPaired()) << code.toStdString();
  }
  store->setPairedRoomCode(QStringLiteral(" AB "));
  EXPECT_TRUE(store->isPaired());
}

// A stored code is kept if it has 4 to 12 characters from A-Z and 0-9. That is wider than the
// drawing alphabet: MYCODE stays despite its O, and AB12 despite its 1. NEVA99 fits the format too
// but names the demo room, so it is replaced. Length is tested on both sides of each limit, with 3
// and 13 characters refused.
TEST_F(CoupleProfileStoreTest, StoredDraftCodeIsKeptOnlyInTheRoomCodeFormatAndNeverTheDemo) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("ZZ99AA"), QStringLiteral("ZZ99AA")},
      {QStringLiteral("NEVA99"), QStringLiteral("K7M2QX")},
      {QString(), QStringLiteral("K7M2QX")},
      // Any code the backend takes as a room stays, so one already handed to a partner still works.
      {QStringLiteral("MYCODE"), QStringLiteral("MYCODE")},
      {QStringLiteral("AB12"), QStringLiteral("AB12")},
      {QStringLiteral("ABCDEF123456"), QStringLiteral("ABCDEF123456")},
      // Anything else was never drawn by this app and is replaced.
      {QString(100000, u'A'), QStringLiteral("K7M2QX")},
      {QStringLiteral("AB1"), QStringLiteral("K7M2QX")},
      {QStringLiteral("ABCDEF1234567"), QStringLiteral("K7M2QX")},
      {QStringLiteral("zz99aa"), QStringLiteral("K7M2QX")},
      {QStringLiteral("ZZ99A "), QStringLiteral("K7M2QX")},
      {QStringLiteral("ZZ-9AA"), QStringLiteral("K7M2QX")},
      {QStringLiteral("ZZ99AＡ"), QStringLiteral("K7M2QX")},
  };
  for (const auto& [stored, expected] : cases) {
    prefs().setString(CoupleProfileStore::kDraftRoomCodeKey, stored);
    // Queued afresh for each row, because a replaced code uses up the six draws and a kept code
    // leaves them unused.
    phone.random().draws = drawsFor("K7M2QX");
    auto store = launch();
    // Shortened so that a failure in the 100000-character row does not flood the log.
    EXPECT_EQ(store->draftRoomCode(), expected) << stored.left(20).toStdString();
    EXPECT_EQ(prefs().string(CoupleProfileStore::kDraftRoomCodeKey), expected);
  }
}

// Describes what preferences hold before a start and whether the paired room should outlive it.
struct PairingCheckCase {
  const char* name;
  bool draftStored;                     // "duovella.generated_draft_code_v2" held text before this start
  std::optional<bool> bundleConnected;  // absent: no bundle
  const char* room;
  bool roomSurvives;
};

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would add a second Test base.
class PairingCheck : public CoupleProfileStoreTest, public ::testing::WithParamInterface<PairingCheckCase> {};

// A stored draft code is the sign that this store has run before. Without it, ROOM42 survives only
// if a saved bundle says it was connected; a missing or unconnected bundle clears the pairing. The
// demo room NEVA99 is kept without any bundle. Once a draft code exists, the room stays whatever
// the bundle says.
TEST_P(PairingCheck, RunsOnlyOnTheFirstStartWithThisStore) {
  const auto& c = GetParam();
  // Planted in each case, because the legacy key has to disappear on later starts as well as on
  // the first.
  prefs().setString(CoupleProfileStore::kLegacyDraftRoomCodeKey, "OLD123");
  prefs().setString(CoupleProfileStore::kPairedRoomCodeKey, QString::fromUtf8(c.room));
  if (c.draftStored) prefs().setString(CoupleProfileStore::kDraftRoomCodeKey, "ZZ99AA");
  if (c.bundleConnected) saveBundle(*c.bundleConnected);
  auto store = launch();
  EXPECT_FALSE(prefs().contains(CoupleProfileStore::kLegacyDraftRoomCodeKey));
  if (c.roomSurvives) {
    EXPECT_EQ(store->pairedRoomCode(), QString::fromUtf8(c.room));
    EXPECT_EQ(prefs().string(CoupleProfileStore::kPairedRoomCodeKey), QString::fromUtf8(c.room));
  } else {
    EXPECT_FALSE(store->pairedRoomCode());
    EXPECT_FALSE(prefs().contains(CoupleProfileStore::kPairedRoomCodeKey));
  }
  // The first start must leave a draft code behind, since its presence is what stops the check
  // from running at the next launch.
  EXPECT_TRUE(prefs().string(CoupleProfileStore::kDraftRoomCodeKey).has_value());
  // The check never runs again.
  if (c.roomSurvives) {
    // On a first start an unconnected bundle would cost ROOM42 its pairing, so a room that
    // survives this launch shows that the check was skipped.
    if (c.bundleConnected) saveBundle(false);
    EXPECT_EQ(launch()->pairedRoomCode(), QString::fromUtf8(c.room));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PairingCheck,
                         ::testing::Values(PairingCheckCase{"upgradeConnected", false, true, "ROOM42", true},
                                           PairingCheckCase{"upgradeNotConnected", false, false, "ROOM42", false},
                                           PairingCheckCase{"upgradeNoBundle", false, std::nullopt, "ROOM42", false},
                                           PairingCheckCase{"upgradeDemoRoomKept", false, std::nullopt, "NEVA99", true},
                                           PairingCheckCase{"laterStartNoBundle", true, std::nullopt, "ROOM42", true},
                                           PairingCheckCase{"laterStartNotConnected", true, false, "ROOM42", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo code is rejected as often as it comes up, twice in a row at startup here, and
// regenerateDraftCode follows the same rule.
TEST_F(CoupleProfileStoreTest, RandomCodesAvoidTheDemoRoom) {
  // The first six draws spell the demo code and must be thrown away whole.
  phone.random().draws = drawsFor("NEVA99") + drawsFor("NEVA99") + drawsFor("ABCDEF");
  auto store = launch();
  EXPECT_EQ(store->draftRoomCode(), QStringLiteral("ABCDEF"));
  phone.random().draws = drawsFor("NEVA99") + drawsFor("23XYZ9");
  store->regenerateDraftCode();
  EXPECT_EQ(store->draftRoomCode(), QStringLiteral("23XYZ9"));
  EXPECT_EQ(prefs().string(CoupleProfileStore::kDraftRoomCodeKey), QStringLiteral("23XYZ9"));
  // An empty queue shows that each code, rejected or accepted, took exactly six draws. Reusing
  // part of a rejected code would leave some over.
  EXPECT_TRUE(phone.random().draws.isEmpty());
}

TEST_F(CoupleProfileStoreTest, RandomCodesUseOnlyTheAlphabet) {
  auto store = launch();
  for (int i = 0; i < 200; ++i) {
    store->regenerateDraftCode();
    const QString code = store->draftRoomCode();
    // Fatal checks end the loop at the first bad code instead of reporting up to 200 of them.
    ASSERT_EQ(code.size(), 6);
    for (QChar c : code) ASSERT_TRUE(kAlphabet.contains(c)) << code.toStdString();
    ASSERT_EQ(prefs().string(CoupleProfileStore::kDraftRoomCodeKey), code);
  }
  // Every draw asks for one of exactly 32 symbols: the last index maps to the last symbol.
  phone.random().draws = {31, 31, 31, 31, 31, 0};
  // Five draws of 31 give 99999 and the final 0 gives A, which covers both ends of the alphabet.
  store->regenerateDraftCode();
  EXPECT_EQ(store->draftRoomCode(), QStringLiteral("99999A"));
}

// Adds a store that is already running and a partner whose last hug can be placed at a chosen
// moment.
class UnseenHugTest : public CoupleProfileStoreTest {
 protected:
  // Base class members are built before this one, so phone exists by the time launch() uses it.
  std::unique_ptr<CoupleProfileStore> store = launch();
  Instant now() { return phone.clock().now(); }
  // The time is fixed from the fake clock when this is called, and advancing the clock later
  // changes the note's age but not its sent time. A negative secondsAgo puts the note in the
  // future.
  VitalSnapshot partnerWith(double secondsAgo, std::optional<QString> note) {
    VitalSnapshot p = bareSnapshot();
    p.displayName = QStringLiteral("阿宁");
    p.lastHugSentAt = now().addingSeconds(-secondsAgo);
    p.lastHugNote = note;
    return p;
  }
};

// The toast is the partner's name, a full-width colon and the readable text. What gets recorded is
// the raw note and its sent time, and a repeat is recognised by comparing with both.
TEST_F(UnseenHugTest, AnnouncesANewNoteOnce) {
  const VitalSnapshot p = partnerWith(10, QuickCareAction::water.cloudNote());
  EXPECT_EQ(store->consumeUnseenHug(p), QStringLiteral("阿宁：🧋 记得喝口水"));
  EXPECT_EQ(prefs().number(CoupleProfileStore::kLastSeenHugKey), p.lastHugSentAt->unixSeconds());
  EXPECT_EQ(prefs().string(CoupleProfileStore::kLastSeenHugNoteKey), QuickCareAction::water.cloudNote());
  EXPECT_FALSE(store->consumeUnseenHug(p));
  // Another instance sees the same marks.
  EXPECT_FALSE(launch()->consumeUnseenHug(p));
}

// The order of calls matters, as each announcement moves the mark. It starts at 10 s ago. A note
// at 9.7 s ago is 0.3 s newer, so the same text is a repeat, but "b" is announced and moves the
// mark to 9.7. A note at 9.1 is then 0.6 s newer and counts even with the same text.
TEST_F(UnseenHugTest, NoteWithinHalfASecondCountsOnlyIfItsTextDiffers) {
  ASSERT_TRUE(store->consumeUnseenHug(partnerWith(10, QStringLiteral("[hug]a"))));
  EXPECT_FALSE(store->consumeUnseenHug(partnerWith(9.7, QStringLiteral("[hug]a"))));
  EXPECT_EQ(store->consumeUnseenHug(partnerWith(9.7, QStringLiteral("[hug]b"))), QStringLiteral("阿宁：b"));
  // Sent 0.6 s after the last one: new whatever its text.
  EXPECT_TRUE(store->consumeUnseenHug(partnerWith(9.1, QStringLiteral("[hug]b"))));
  // Older by more than half a second: never new.
  EXPECT_FALSE(store->consumeUnseenHug(partnerWith(20, QStringLiteral("[hug]z"))));
}

// The age limit is one day and excludes the day itself: 86400 seconds is too old, 86399 is still
// announced. Refused notes must leave no mark behind.
TEST_F(UnseenHugTest, OldNotesAreIgnoredAndNotRecorded) {
  EXPECT_FALSE(store->consumeUnseenHug(partnerWith(25 * 3600, QStringLiteral("[hug]a"))));
  EXPECT_FALSE(store->consumeUnseenHug(partnerWith(86400, QStringLiteral("[hug]a"))));
  EXPECT_FALSE(prefs().contains(CoupleProfileStore::kLastSeenHugKey));
  EXPECT_FALSE(prefs().contains(CoupleProfileStore::kLastSeenHugNoteKey));
  EXPECT_TRUE(store->consumeUnseenHug(partnerWith(86399, QStringLiteral("[hug]a"))));
}

// The sent time is what makes a hug. Without text the toast falls back to a standard hug, and an
// empty string is recorded as the note mark. Without a time there is nothing to announce.
TEST_F(UnseenHugTest, AbsentTextsAndAbsentTimes) {
  EXPECT_EQ(store->consumeUnseenHug(partnerWith(10, std::nullopt)),
            QStringLiteral("阿宁：☁️ 给你一个大大的抱抱"));
  EXPECT_EQ(prefs().string(CoupleProfileStore::kLastSeenHugNoteKey), QString());
  VitalSnapshot none = bareSnapshot();
  EXPECT_FALSE(store->consumeUnseenHug(none));
}

// 9999-12-31 00:00:00 UTC.
constexpr double kYear9999 = 253402214400.0;

// Notes up to 300 seconds ahead of the clock are announced, while 301 must wait and leave the mark
// alone. The same limit applies to the stored mark: one 3600 seconds ahead or unreadable is
// disregarded, so a note from 10 seconds ago gets through, but one 200 seconds ahead is believed
// and holds that note back.
TEST_F(UnseenHugTest, FutureTimesNeitherAnnounceNorLeaveAMarkBeyondTheAllowance) {
  struct Case {
    const char* name;
    // The stored mark as seconds after now, or an absolute time when `markAbsolute` is set.
    std::optional<double> markAhead;
    bool markAbsolute;
    // When the note was sent, as seconds after now (negative: in the past), or absolute.
    double sentAhead;
    bool sentAbsolute;
    bool announced;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"a minute ahead is clock drift", std::nullopt, false, 60, false, true},
      {"five minutes ahead still is", std::nullopt, false, 300, false, true},
      {"just beyond the allowance waits", std::nullopt, false, 301, false, false},
      {"an hour ahead waits", std::nullopt, false, 3600, false, false},
      {"year 9999 waits", std::nullopt, false, kYear9999, true, false},
      {"a mark in year 9999 does not mute a real note", kYear9999, true, -10, false, true},
      {"a mark an hour ahead does not either", 3600, false, -10, false, true},
      {"an unreadable mark does not either", nan, true, -10, false, true},
      {"a mark within the allowance still holds older notes", 200, false, -10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One store serves all rows while the marks are changed directly in preferences, so this
    // relies on consumeUnseenHug reading them on each call. Clearing the text keeps the previous
    // row from influencing this one.
    prefs().remove(CoupleProfileStore::kLastSeenHugNoteKey);
    if (c.markAhead)
      prefs().setNumber(CoupleProfileStore::kLastSeenHugKey,
                        c.markAbsolute ? *c.markAhead : now().unixSeconds() + *c.markAhead);
    else
      prefs().remove(CoupleProfileStore::kLastSeenHugKey);
    // Taken before the call, because a note that is not announced has to leave the mark exactly as
    // it was.
    const std::optional<double> markBefore = prefs().number(CoupleProfileStore::kLastSeenHugKey);

    VitalSnapshot p = partnerWith(0, QStringLiteral("[hug]x"));
    p.lastHugSentAt = c.sentAbsolute ? Instant::fromUnixSeconds(c.sentAhead) : now().addingSeconds(c.sentAhead);
    EXPECT_EQ(store->consumeUnseenHug(p).has_value(), c.announced);
    const std::optional<double> mark = prefs().number(CoupleProfileStore::kLastSeenHugKey);
    if (c.announced) {
      // The mark takes the note's own time, not the time of the announcement, so a note 60 seconds
      // ahead leaves a mark 60 seconds ahead.
      EXPECT_EQ(mark, p.lastHugSentAt->unixSeconds());
      EXPECT_LE(*mark, now().unixSeconds() + CoupleProfileStore::kClockSkewAllowanceSeconds);
    } else if (markBefore && std::isnan(*markBefore)) {
      // NaN is unequal even to itself, so an untouched NaN mark would fail the plain comparison
      // used below.
      EXPECT_TRUE(mark && std::isnan(*mark));
    } else {
      EXPECT_EQ(mark, markBefore);
    }
  }
}

TEST_F(UnseenHugTest, ANoteFromTheFutureNeitherMutesTheNextOneNorIsLost) {
  // Dated year 9999: never announced, and the partner's next real note is.
  VitalSnapshot bad = partnerWith(0, QStringLiteral("[hug]x"));
  bad.lastHugSentAt = Instant::fromUnixSeconds(kYear9999);
  // Asked twice, since the first refusal must not record anything that changes the second answer.
  EXPECT_FALSE(store->consumeUnseenHug(bad));
  EXPECT_FALSE(store->consumeUnseenHug(bad));
  phone.clock().advance(60);
  EXPECT_EQ(store->consumeUnseenHug(partnerWith(1, QuickCareAction::water.cloudNote())),
            QStringLiteral("阿宁：🧋 记得喝口水"));

  // Dated an hour ahead (a backend clock that runs fast): announced once it is within the allowance.
  const VitalSnapshot early = partnerWith(-3600, QStringLiteral("[hug]y"));
  EXPECT_FALSE(store->consumeUnseenHug(early));
  // The note was 3600 seconds ahead. After this step it is ahead by exactly the allowance, the
  // last moment at which it still counts as too early being just past.
  phone.clock().advance(3600 - CoupleProfileStore::kClockSkewAllowanceSeconds);
  EXPECT_EQ(store->consumeUnseenHug(early), QStringLiteral("阿宁：y"));
  EXPECT_FALSE(store->consumeUnseenHug(early));
}

// Name and note both end up in the toast, so text that switches writing direction in either one
// could reorder the rest of the line. Each hostile text is used in both places at once.
TEST_F(UnseenHugTest, TheToastKeepsItsDirectionWhateverTheNameAndNote) {
  for (const testing::HostileText& hostile : testing::hostileTexts()) {
    SCOPED_TRACE(hostile.name);
    // Each note is sent at the same moment, so with the old mark in place two texts that end up
    // alike after bounding would count as one hug, and the second would give no toast.
    prefs().remove(CoupleProfileStore::kLastSeenHugKey);
    // As a room read hands it over: bounded first.
    VitalSnapshot p = partnerWith(1, QStringLiteral("[hug]") + hostile.text);
    p.displayName = hostile.text;
    const std::optional<QString> toast = store->consumeUnseenHug(SnapshotLimits::bounded(p));
    ASSERT_TRUE(toast);
    EXPECT_TRUE(testing::keepsItsOwnDirection(*toast)) << toast->toStdString();
    // The colon between name and note must still be there, which shows that neither part has
    // swallowed it.
    EXPECT_TRUE(toast->contains(QStringLiteral("：")));
  }
}

// A poke has no path of its own: it arrives as a note with its own text, dated by the same hug
// time.
TEST_F(UnseenHugTest, PokeCountsAsAHug) {
  EXPECT_EQ(store->consumeUnseenHug(partnerWith(1, QuickCareAction::pokeNote())),
            QStringLiteral("阿宁：💞 戳了戳你的小脸蛋"));
}

}  // namespace
}  // namespace duovella
