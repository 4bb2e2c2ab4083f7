/*
 * Checks how two snapshots, a room code, a connection flag and a device id are kept in the
 * preferences as one compact JSON object, and what the loaders return when that object is absent
 * or can't be decoded. Tests write through saveBundle, or put raw data under the bundle key, and
 * then read through the loaders. GoogleTest builds a new fixture for each test, so stored data
 * doesn't carry over between them. A bundle has to be stored before its raw bytes are read,
 * because the tests dereference that result unchecked.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

#include "SnapshotFixtures.h"
#include "model/SharedSnapshotStore.h"
#include "platform/testing/FakePlatform.h"

namespace duovella {
namespace {

using testing::bareSnapshot;
using testing::fullSnapshot;

class SharedSnapshotStoreTest : public ::testing::Test {
 protected:
  FakePlatform phone;
  // Initialised from phone, so phone has to stay declared above it: members are initialised in
  // declaration order.
  Platform& platform = phone.platform();

  // Bypasses saveBundle, which lets a test store shapes that its typed parameters can't express,
  // such as a text where the flag belongs.
  void storeRaw(const QJsonObject& o) {
    phone.preferences().setData(SharedSnapshotStore::kBundleKey, QJsonDocument(o).toJson(QJsonDocument::Compact));
  }
  // Parses the stored bytes directly instead of using the loaders, so that key names and left-out
  // keys can be checked. Bytes that aren't a JSON object would give an empty object here.
  QJsonObject storedObject() {
    return QJsonDocument::fromJson(*phone.preferences().data(SharedSnapshotStore::kBundleKey)).object();
  }
  // Uses the full snapshot for one side and the bare one for the other, so that swapping the two
  // would show up in the comparisons. A failed ASSERT_TRUE returns from this helper alone; the
  // calling test still runs on.
  void save(std::optional<QString> room, bool connected = true) {
    ASSERT_TRUE(SharedSnapshotStore::saveBundle(platform, fullSnapshot(), bareSnapshot(), room, "dev-1", connected));
  }
};

TEST_F(SharedSnapshotStoreTest, WithoutBundleGivesPlaceholderAndDemoPartner) {
  const VitalSnapshot mine = SharedSnapshotStore::loadMySnapshot(platform);
  // Whole records can be compared, time included, because the expected one is built from the same
  // fake clock.
  EXPECT_EQ(mine, SharedSnapshotStore::placeholderMySnapshot(phone.clock().now()));
  EXPECT_EQ(mine.id, QStringLiteral("me"));
  EXPECT_EQ(mine.displayName, QStringLiteral("我"));
  EXPECT_EQ(mine.avatarEmoji, QStringLiteral("cloud"));
  EXPECT_EQ(mine.stressScore, 28);
  EXPECT_EQ(mine.batteryPercent, 100);
  EXPECT_EQ(mine.stepGoal, 8000);
  EXPECT_EQ(mine.hrvMilliseconds + mine.sleepHours + mine.deepSleepHours + mine.coreSleepHours + mine.remSleepHours, 0);
  // An optional counts as true when it holds a value, so even a present watch battery of 0 would
  // fail here.
  EXPECT_FALSE(mine.isCharging || mine.watchBatteryPercent || mine.lastHugSentAt || mine.lastHugNote ||
               mine.cityWeather);
  EXPECT_EQ(mine.updatedAt, phone.clock().now());
  EXPECT_EQ(SharedSnapshotStore::loadPartnerSnapshot(platform), VitalSnapshot::demoPartnerNeva(phone.clock().now()));
  EXPECT_FALSE(SharedSnapshotStore::loadPairedRoomCode(platform));
  EXPECT_FALSE(SharedSnapshotStore::loadIsPartnerConnected(platform));
}

TEST_F(SharedSnapshotStoreTest, SavedBundleIsReadBackAcrossALaunch) {
  save(QStringLiteral("K7M2QX"));
  phone.relaunchPreferences();
  EXPECT_EQ(SharedSnapshotStore::loadMySnapshot(platform), fullSnapshot());
  EXPECT_EQ(SharedSnapshotStore::loadPartnerSnapshot(platform), bareSnapshot());
  EXPECT_EQ(SharedSnapshotStore::loadPairedRoomCode(platform), QStringLiteral("K7M2QX"));
  EXPECT_TRUE(SharedSnapshotStore::loadIsPartnerConnected(platform));
  // The device id is kept twice: inside the bundle and under a key of its own.
  EXPECT_EQ(phone.preferences().string(SharedSnapshotStore::kDeviceIdKey), QStringLiteral("dev-1"));
  const QJsonObject o = storedObject();
  // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever the order
  // of writing.
  EXPECT_EQ(o.keys(),
            (QStringList{"deviceId", "isPartnerConnected", "mySnapshot", "pairedRoomCode", "partnerSnapshot"}));
  EXPECT_FALSE(phone.preferences().data(SharedSnapshotStore::kBundleKey)->contains('\n'));
}

TEST_F(SharedSnapshotStoreTest, AbsentRoomCodeLeavesTheKeyOut) {
  save(std::nullopt, false);
  EXPECT_FALSE(storedObject().contains("pairedRoomCode"));
  EXPECT_FALSE(SharedSnapshotStore::loadPairedRoomCode(platform));
  EXPECT_FALSE(SharedSnapshotStore::loadIsPartnerConnected(platform));
  // A left-out room code must not make the rest of the bundle unreadable.
  EXPECT_EQ(SharedSnapshotStore::loadMySnapshot(platform), fullSnapshot());
}

TEST_F(SharedSnapshotStoreTest, RoomCodeIsReturnedUntrimmedUnlessBlank) {
  // Blankness decides whether there is a room at all, but the result itself isn't trimmed: three
  // spaces read as no room, while " AB12" comes back with its leading space.
  const std::pair<QString, std::optional<QString>> cases[] = {
      {QStringLiteral("   "), std::nullopt},
      {QString(), std::nullopt},
      {QStringLiteral("\n\t"), std::nullopt},
      {QStringLiteral(" AB12"), QStringLiteral(" AB12")},
      {QStringLiteral("NEVA99"), QStringLiteral("NEVA99")},
  };
  for (const auto& [stored, expected] : cases) {
    save(stored);
    EXPECT_EQ(SharedSnapshotStore::loadPairedRoomCode(platform), expected) << stored.toStdString();
  }
}

TEST_F(SharedSnapshotStoreTest, NonFiniteSnapshotWritesNothing) {
  save(QStringLiteral("OLD111"));
  // Differs from both "dev-1" and "dev-2", so a write by the failing save below would be noticed.
  phone.preferences().setString(SharedSnapshotStore::kDeviceIdKey, "kept");
  const QByteArray before = *phone.preferences().data(SharedSnapshotStore::kBundleKey);
  VitalSnapshot broken = fullSnapshot();
  // JSON has no form for NaN, so this snapshot can't be encoded. It goes in as the partner beside
  // a valid first snapshot, which shows that one bad half stops the write of both.
  broken.sleepHours = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(SharedSnapshotStore::saveBundle(platform, bareSnapshot(), broken, "NEW222", "dev-2", true));
  EXPECT_EQ(*phone.preferences().data(SharedSnapshotStore::kBundleKey), before);
  EXPECT_EQ(phone.preferences().string(SharedSnapshotStore::kDeviceIdKey), QStringLiteral("kept"));
}

TEST_F(SharedSnapshotStoreTest, UndecodableBundleActsAsNoneAndStaysUntouched) {
  save(QStringLiteral("K7M2QX"));
  const QJsonObject good = storedObject();
  // Each variant copies the good bundle and breaks one thing, so a refusal can be traced to it: a
  // required key gone from a nested snapshot or from the top level, a wrong type, or null for a
  // required snapshot.
  std::vector<QJsonObject> bad;
  {
    QJsonObject o = good;
    QJsonObject mine = o["mySnapshot"].toObject();
    mine.remove("stepGoal");
    // toObject() returned a copy, so the changed snapshot has to be put back.
    o["mySnapshot"] = mine;
    bad.push_back(o);
  }
  {
    QJsonObject o = good;
    o.remove("deviceId");
    bad.push_back(o);
  }
  {
    QJsonObject o = good;
    o["isPartnerConnected"] = "true";
    bad.push_back(o);
  }
  {
    QJsonObject o = good;
    o["pairedRoomCode"] = 42;
    bad.push_back(o);
  }
  {
    QJsonObject o = good;
    o["partnerSnapshot"] = QJsonValue::Null;
    bad.push_back(o);
  }
  for (size_t i = 0; i < bad.size(); ++i) {
    storeRaw(bad[i]);
    // Kept for comparison after the loaders have run: a failed load must neither delete nor
    // rewrite what is stored.
    const QByteArray stored = *phone.preferences().data(SharedSnapshotStore::kBundleKey);
    EXPECT_FALSE(SharedSnapshotStore::loadBundle(platform)) << i;
    // These ids belong to the fallback records. In the first variant just one snapshot is damaged,
    // yet the partner falls back too, since the bundle is decoded as a whole.
    EXPECT_EQ(SharedSnapshotStore::loadMySnapshot(platform).id, QStringLiteral("me")) << i;
    EXPECT_EQ(SharedSnapshotStore::loadPartnerSnapshot(platform).id, QStringLiteral("nra")) << i;
    EXPECT_FALSE(SharedSnapshotStore::loadPairedRoomCode(platform)) << i;
    EXPECT_FALSE(SharedSnapshotStore::loadIsPartnerConnected(platform)) << i;
    EXPECT_EQ(*phone.preferences().data(SharedSnapshotStore::kBundleKey), stored) << i;
  }
  phone.preferences().setData(SharedSnapshotStore::kBundleKey, "not json");
  EXPECT_FALSE(SharedSnapshotStore::loadBundle(platform));
  // Stored under another type it reads as missing.
  phone.preferences().setString(SharedSnapshotStore::kBundleKey, QString::fromUtf8(QJsonDocument(good).toJson()));
  EXPECT_FALSE(SharedSnapshotStore::loadBundle(platform));
}

TEST_F(SharedSnapshotStoreTest, NullRoomCodeReadsAsAbsent) {
  save(QStringLiteral("K7M2QX"));
  QJsonObject o = storedObject();
  // Null is accepted here because the room code is optional, whereas null for partnerSnapshot
  // makes the bundle undecodable. The unknown key added next must be ignored.
  o["pairedRoomCode"] = QJsonValue::Null;
  o["somethingElse"] = 1;
  storeRaw(o);
  ASSERT_TRUE(SharedSnapshotStore::loadBundle(platform));
  EXPECT_FALSE(SharedSnapshotStore::loadPairedRoomCode(platform));
  EXPECT_TRUE(SharedSnapshotStore::loadIsPartnerConnected(platform));
}

TEST_F(SharedSnapshotStoreTest, ABundleStoredOverTheLimitsIsCutOnLoad) {
  // As an older version stored what a backend sent: a ten-megabyte name and absurd numbers.
  VitalSnapshot partner = fullSnapshot();
  partner.displayName = QString(10 * 1024 * 1024, u'M');
  partner.lastHugNote = QString(100000, u'n');
  partner.hrvMilliseconds = 1e308;
  partner.stressScore = std::numeric_limits<qint64>::min();
  partner.todaySteps = std::numeric_limits<qint64>::max();
  VitalSnapshot mine = fullSnapshot();
  mine.displayName = QString(1000, u'I');
  // Saving applies no limits: the values are extreme but finite, so this has to succeed and leave
  // the cutting to the load.
  ASSERT_TRUE(SharedSnapshotStore::saveBundle(platform, mine, partner, QStringLiteral("K7M2QX"), "dev-1", true));
  phone.relaunchPreferences();

  const VitalSnapshot loaded = SharedSnapshotStore::loadPartnerSnapshot(platform);
  EXPECT_EQ(loaded.displayName, QString(100, u'M'));
  EXPECT_EQ(loaded.lastHugNote, QString(500, u'n'));
  // Numbers move to the nearest end of their range: 1e308 comes down to 1000, the smallest qint64
  // comes up to 5 and the largest comes down to 1000000.
  EXPECT_EQ(loaded.hrvMilliseconds, 1000);
  EXPECT_EQ(loaded.stressScore, 5);
  EXPECT_EQ(loaded.todaySteps, 1000000);
  EXPECT_EQ(loaded.cityWeather, partner.cityWeather);
  EXPECT_EQ(SharedSnapshotStore::loadMySnapshot(platform).displayName, QString(100, u'I'));
  // The whole bundle carries the same limited values as the single loader, so callers of either
  // see one record.
  EXPECT_EQ(SharedSnapshotStore::loadBundle(platform)->partnerSnapshot, loaded);
}

}  // namespace
}  // namespace duovella
