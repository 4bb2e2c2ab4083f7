/*
 * Builds the view model over prepared preferences and fake devices and checks the state it starts
 * with: the pairing, the own snapshot, the receipt and the poll interval. Whatever a test prepares
 * has to be in place before start, because that is when the model reads it. A restored connection
 * needs a room code together with a connected bundle of the same room. The last test compares
 * partner states by themselves, without a model.
 */
#include "ViewModelTestSupport.h"

namespace duovella::testing {
namespace {

using Kind = PartnerCloudState::Kind;

// One stored situation and the start it should lead to. A code without a matching connected bundle
// gives a waiting model, and an absent, empty or demo code gives an unpaired one.
struct StoredStateCase {
  const char* name;
  // Absent means that the key is not stored at all. An empty code is stored, and start-up leaves
  // it there although it pairs with nothing.
  std::optional<QString> roomCode;
  std::optional<QString> bundleRoom;  // absent: no bundle stored
  bool bundleConnected;
  Kind expectedKind;
  std::optional<double> pollSeconds;  // absent: no polling
  // Whether the store still has a code after the start. The demo code is removed, the others stay.
  bool roomCodeKept;
};

class ConstructionFromStoredState : public ViewModelFixture, public ::testing::WithParamInterface<StoredStateCase> {};

TEST_P(ConstructionFromStoredState, RestoresPairingAndPolling) {
  const StoredStateCase& c = GetParam();
  const VitalSnapshot storedPartner = partner(QStringLiteral("阿光"));
  if (c.roomCode) storeRoomCode(*c.roomCode);
  if (c.bundleRoom) storeBundle(c.bundleRoom, c.bundleConnected, storedPartner);
  // The room still holds the stored partner, so a restored connection stays connected.
  if (c.expectedKind == Kind::connected) backend->setDefaultSyncResult(withPartner(storedPartner));

  start();

  EXPECT_EQ(model->partnerCloudState().kind(), c.expectedKind);
  if (c.expectedKind == Kind::connected) {
    // Comparing the whole state also checks that the partner restored from the bundle came through
    // unchanged.
    EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::connected(*c.roomCode, storedPartner));
  } else if (c.expectedKind == Kind::waitingForPartner) {
    EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::waitingForPartner(*c.roomCode));
  }
  EXPECT_EQ(model->profileStore().pairedRoomCode().has_value(), c.roomCodeKept);

  if (!c.pollSeconds) {
    // Nothing is stored as paired: the bundle with the demo partner is written at once.
    const auto bundle = SharedSnapshotStore::loadBundle(phone.platform());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->partnerSnapshot.id, QStringLiteral("nra"));
    EXPECT_FALSE(bundle->pairedRoomCode);
    EXPECT_FALSE(bundle->isPartnerConnected);
    advance(60);
    EXPECT_EQ(syncCalls(), 0);
    // Without polling there is no interval to measure, so the checks below do not apply.
    return;
  }
  // The start-up task syncs once at once; the poll then runs at its interval.
  EXPECT_EQ(syncCalls(), 1);
  // Two readings in a row show that the interval is steady and not just the first gap after
  // start-up.
  EXPECT_EQ(measuredPollInterval(), c.pollSeconds);
  EXPECT_EQ(secondsToNextPoll(), c.pollSeconds);
}

// Starting from the matching bundle, the later rows change one thing each: another room, a bundle
// that is not connected, or no bundle. Any of these is enough to fall from connected at 8 seconds
// to waiting at 5.
INSTANTIATE_TEST_SUITE_P(
    StoredStates, ConstructionFromStoredState,
    ::testing::Values(
        StoredStateCase{"NothingStored", std::nullopt, std::nullopt, false, Kind::unpairedPreview, std::nullopt, false},
        StoredStateCase{"EmptyCode", QString(""), std::nullopt, false, Kind::unpairedPreview, std::nullopt, true},
        StoredStateCase{"DemoRoomIsCleared", QStringLiteral("NEVA99"), std::nullopt, false, Kind::unpairedPreview,
                        std::nullopt, false},
        StoredStateCase{"ConnectedBundleOfSameRoom", QStringLiteral("ROOM42"), QStringLiteral("ROOM42"), true,
                        Kind::connected, 8.0, true},
        StoredStateCase{"ConnectedBundleOfOtherRoom", QStringLiteral("ROOM42"), QStringLiteral("OTHER7"), true,
                        Kind::waitingForPartner, 5.0, true},
        StoredStateCase{"BundleNotConnected", QStringLiteral("ROOM42"), QStringLiteral("ROOM42"), false,
                        Kind::waitingForPartner, 5.0, true},
        StoredStateCase{"NoBundle", QStringLiteral("ROOM42"), std::nullopt, false, Kind::waitingForPartner, 5.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

class DashboardConstruction : public ViewModelFixture {};

TEST_F(DashboardConstruction, FirstLaunchBuildsTheBaselineAndPublishesTwice) {
  // The counter is put in before the start so that writes made during construction count as well.
  CountingPreferences counting(phone.preferences());
  phone.platform().preferences = &counting;
  start();

  const VitalSnapshot& me = model->mySnapshot();
  EXPECT_EQ(me.id, deviceId());
  // Nothing is stored, so the name, the avatar and the scores below are the built-in starting
  // values.
  EXPECT_EQ(me.displayName, QStringLiteral("我"));
  EXPECT_EQ(me.avatarEmoji, QStringLiteral("cloud"));
  EXPECT_EQ(me.stressScore, 28);
  EXPECT_EQ(me.stepGoal, 8000);
  EXPECT_EQ(me.batteryPercent, 100);  // the fake battery reports no level
  EXPECT_FALSE(me.isCharging);
  EXPECT_EQ(me.updatedAt, now());
  EXPECT_EQ(model->focusedPerson(), DashboardViewModel::FocusedPerson::partner);
  EXPECT_EQ(model->selectedCareAction(), QuickCareAction::hug);
  EXPECT_FALSE(model->isSyncing());
  EXPECT_FALSE(model->isCloudWorking());

  // One write is made during the start and a second follows when the debounce ends. Nothing
  // changes after that, so ten more seconds add none.
  EXPECT_EQ(counting.bundleWrites, 1);
  advance(DashboardViewModel::kPublishDebounceSeconds);
  EXPECT_EQ(counting.bundleWrites, 2);
  advance(10);
  EXPECT_EQ(counting.bundleWrites, 2);
  // The platform must not keep pointing at the local counter once the test returns.
  phone.platform().preferences = &phone.preferences();
}

// As a float 0.42 lies slightly below 0.42, so cutting off the product in double precision would
// give 41. The expected value is the rounded 42.
TEST_F(DashboardConstruction, ARealBatteryReplacesTheBaselineLevel) {
  phone.battery().setLevel(0.42f);
  phone.battery().setState(DeviceBattery::State::Charging);
  start();
  EXPECT_EQ(model->mySnapshot().batteryPercent, 42);
  EXPECT_TRUE(model->mySnapshot().isCharging);
}

// The health values come from the stored bundle, while the id comes from the device and the name
// from the profile store. A bundle written under an older id must not bring that id or its name
// back.
TEST_F(DashboardConstruction, LiveDataKeepsTheStoredHealthValuesButNotTheStoredIdentity) {
  VitalSnapshot stored = SharedSnapshotStore::placeholderMySnapshot(now());
  stored.id = QStringLiteral("old-id");
  stored.displayName = QStringLiteral("旧名字");
  stored.hrvMilliseconds = 55;
  stored.todaySteps = 4321;
  stored.stressScore = 61;
  SharedSnapshotStore::saveBundle(phone.platform(), stored, partner(), std::nullopt, QStringLiteral("old-id"), false);
  // Switches live health data on, the case in which the stored values are taken over instead of
  // the built-in ones.
  phone.preferences().setBoolean(CoupleProfileStore::kPreferLiveHealthKitKey, true);
  phone.preferences().setString(CoupleProfileStore::kNicknameKey, QStringLiteral("小满"));
  // Health reads are held so the start-up health refresh does not replace the snapshot yet.
  phone.health().hold();
  start();

  const VitalSnapshot& me = model->mySnapshot();
  EXPECT_EQ(me.id, deviceId());
  EXPECT_EQ(me.displayName, QStringLiteral("小满"));
  EXPECT_EQ(me.hrvMilliseconds, 55);
  EXPECT_EQ(me.todaySteps, 4321);
  EXPECT_EQ(me.stressScore, 61);
  // Lets the held reads go and finish while the model still exists, so that none is left waiting
  // when the test ends.
  phone.health().release();
  settle();
}

TEST_F(DashboardConstruction, TheStoredReceiptIsShownFromTheStart) {
  phone.preferences().setString(CareNotificationService::kLastWristReceiptTextKey,
                                QStringLiteral("⌚️ 09:05 已回复"));
  start();
  EXPECT_EQ(model->latestWristReceipt(), QStringLiteral("⌚️ 09:05 已回复"));
}

// The texts have to survive the way there and back. Reading is case sensitive, so "Me" gives no
// person instead of a default.
TEST_F(DashboardConstruction, FocusedPersonRawValues) {
  using FP = DashboardViewModel::FocusedPerson;
  EXPECT_EQ(DashboardViewModel::rawValue(FP::partner), QStringLiteral("partner"));
  EXPECT_EQ(DashboardViewModel::rawValue(FP::me), QStringLiteral("me"));
  EXPECT_EQ(DashboardViewModel::focusedPersonFromRawValue(QStringLiteral("me")), FP::me);
  EXPECT_EQ(DashboardViewModel::focusedPersonFromRawValue(QStringLiteral("Me")), std::nullopt);
}

// The two snapshots differ in the battery level alone, which is enough to make two connected
// states unequal. Equality therefore looks at the partner's values and not just at the id.
TEST(PartnerCloudStateEquality, ComparesCaseRoomAndPartner) {
  VitalSnapshot a = VitalSnapshot::demoPartnerNeva(Instant::fromReferenceSeconds(1000));
  VitalSnapshot b = a;
  b.batteryPercent = 10;
  EXPECT_EQ(PartnerCloudState::waitingForPartner("AAAA"), PartnerCloudState::waitingForPartner("AAAA"));
  EXPECT_NE(PartnerCloudState::waitingForPartner("AAAA"), PartnerCloudState::waitingForPartner("BBBB"));
  EXPECT_NE(PartnerCloudState::waitingForPartner("AAAA"), PartnerCloudState::connected("AAAA", a));
  EXPECT_EQ(PartnerCloudState::connected("AAAA", a), PartnerCloudState::connected("AAAA", a));
  EXPECT_NE(PartnerCloudState::connected("AAAA", a), PartnerCloudState::connected("AAAA", b));
  EXPECT_NE(PartnerCloudState::connected("AAAA", a), PartnerCloudState::connected("BBBB", a));
  // A state built without arguments is the unpaired one.
  EXPECT_EQ(PartnerCloudState::unpairedPreview(), PartnerCloudState());
}

}  // namespace
}  // namespace duovella::testing
