/*
 * Takes the model in and out of rooms on a fake backend and checks how its partner state moves
 * between unpaired, waiting and connected. Binds, polls, care sends and unpairing all feed that
 * state, and the state sets the poll interval: 8 seconds with a partner and 5 without. The fixture
 * starts unpaired and records busy periods and animations, and pairInto enters a room and empties
 * the logs so that counts begin with the step under test. A backend answer has to be queued or set
 * as default before the call that should receive it.
 */
#include "ViewModelTestSupport.h"
#include "model/SnapshotLimits.h"
#include "platform/testing/RecordingHaptics.h"
#include "support/HostileText.h"

namespace duovella::testing {
namespace {

using Event = RecordingHaptics::Event;
using Kind = PartnerCloudState::Kind;

const QString kOwnCodeText =
    QStringLiteral("这是你自己的专属配对码哦～请把它发给 TA 输入，或在此输入 TA 屏幕上的 6 位代码");
// The limits of 4 and 12 apply to the code after trimming.
const QString kLengthText = QStringLiteral("请输入 4~12 位有效的配对码（字母或数字）");

class DashboardPairing : public ViewModelFixture {
 protected:
  // Nothing is stored before the start, so the tests begin unpaired, with kDraft as the phone's
  // own code.
  void SetUp() override {
    start();
    // The signal also comes when the flag falls, so only the rises are counted, one for each busy
    // period.
    QObject::connect(model.get(), &DashboardViewModel::isCloudWorkingChanged, model.get(), [this] {
      if (model->isCloudWorking()) ++busyStarts;
    });
    // The response is recorded unchanged, because stateAnimations looks for exactly 0.28. A
    // different spring in the model would make those counts zero.
    QObject::connect(
        model.get(), &DashboardViewModel::animatedChangeBegan, model.get(),
        [this](DashboardViewModel::ChangeCurve, double response, double) { animations.push_back(response); });
  }
  // Counts the animated changes of the partner state (the spring of response 0.28 s).
  int stateAnimations() const { return int(std::count(animations.begin(), animations.end(), 0.28)); }

  // Enters a room with or without a partner. The queued answer serves the bind alone, so a test
  // whose polls should find a partner has to set the default as well.
  void pairInto(const QString& room, std::optional<VitalSnapshot> p) {
    backend->enqueueSyncResult(p ? withPartner(*p) : alone());
    // The bind is silent and not marked as joining, so kDraft is accepted here too. A failed
    // ASSERT leaves this helper but not the calling test, which then goes on with uncleared logs.
    ASSERT_TRUE(run(model->bindToRoom(room, true, false)));
    backend->clearCalls();
    animations.clear();
  }

  int busyStarts = 0;
  std::vector<double> animations;
};

// A typed code whose length is out of range once it is trimmed.
struct InvalidCodeCase {
  const char* name;
  QString typed;
};

class BindRejectsCodeLength : public DashboardPairing, public ::testing::WithParamInterface<InvalidCodeCase> {};

TEST_P(BindRejectsCodeLength, WithoutBusyFlagOrBackend) {
  // The second argument keeps the success toast away, and the third says that the user is joining
  // with a code that somebody else gave them.
  EXPECT_FALSE(run(model->bindToRoom(GetParam().typed, false, true)));
  EXPECT_EQ(model->cloudErrorMessage(), kLengthText);
  // The length is checked before anything else happens, so the busy flag never rises and no
  // request is made.
  EXPECT_EQ(busyStarts, 0);
  EXPECT_TRUE(backend->calls().isEmpty());
  EXPECT_TRUE(phone.haptics().events().empty());
}

// Three and thirteen characters lie just outside the limits. The trimmed row is 7 characters long
// as typed and would pass if the blanks were counted.
INSTANTIATE_TEST_SUITE_P(Codes, BindRejectsCodeLength,
                         ::testing::Values(InvalidCodeCase{"ThreeCharacters", QStringLiteral("abc")},
                                           InvalidCodeCase{"ThirteenCharacters", QStringLiteral("ABCDEFGHJKLMN")},
                                           InvalidCodeCase{"ThreeAfterTrimming", QStringLiteral("  ab1 \n")},
                                           InvalidCodeCase{"Empty", QString()}),
                         [](const auto& info) { return std::string(info.param.name); });

// The code is cleaned up once, before it is used, so the room that is sent, the one that is stored
// and the one in the state are the same.
TEST_F(DashboardPairing, TypedCodeIsTrimmedAndUpperCased) {
  EXPECT_TRUE(run(model->bindToRoom(QStringLiteral("  ab12cd \n"), false, true)));
  ASSERT_EQ(backend->calls().size(), 1);
  EXPECT_EQ(backend->calls()[0].roomCode, QStringLiteral("AB12CD"));
  EXPECT_EQ(backend->calls()[0].deviceId, deviceId());
  EXPECT_EQ(model->profileStore().pairedRoomCode(), QStringLiteral("AB12CD"));
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::waitingForPartner("AB12CD"));
  EXPECT_FALSE(model->isCloudWorking());
  EXPECT_EQ(busyStarts, 1);
}

TEST_F(DashboardPairing, JoiningWithTheOwnCodeIsRefusedWithAWarning) {
  // The lower-case spelling shows that the own code is recognised after upper-casing. With joining
  // set the bind stops here, before the busy flag and the backend.
  EXPECT_FALSE(run(model->bindToRoom(kDraft.toLower(), false, true)));
  EXPECT_EQ(model->cloudErrorMessage(), kOwnCodeText);
  EXPECT_EQ(phone.haptics().events(), std::vector<Event>{Event::notificationOf(Haptics::NotificationKind::warning)});
  EXPECT_TRUE(backend->calls().isEmpty());
  EXPECT_EQ(busyStarts, 0);
}

// The same code is fine when the phone registers its own room to wait in. Only joining with it is
// refused.
TEST_F(DashboardPairing, TheOwnCodeRegistersWhenNotJoining) {
  EXPECT_TRUE(run(model->bindToRoom(kDraft.toLower(), true, false)));
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::waitingForPartner(kDraft));
  EXPECT_EQ(model->cloudErrorMessage(), std::nullopt);
}

TEST_F(DashboardPairing, SuccessfulBindWithPartnerPollsEvery8SecondsAndToastsUnlessSilent) {
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "with toast");
    phone.haptics().clear();
    // Each round takes its own room, so the second is a real new pairing and not a repeat in the
    // stored room.
    const QString room = silent ? QStringLiteral("ROOMB2") : QStringLiteral("ROOMA1");
    backend->enqueueSyncResult(withPartner(partner()));
    EXPECT_TRUE(run(model->bindToRoom(room, silent, true)));
    EXPECT_EQ(model->partnerCloudState().kind(), Kind::connected);
    // Silent drops the toast but not the success haptic.
    EXPECT_EQ(phone.haptics().count(Event::notificationOf(Haptics::NotificationKind::success)), 1);
    if (silent)
      EXPECT_NE(model->hugToastText(), QStringLiteral("配对成功！已与 TA 实时连接 💞"));
    else
      EXPECT_EQ(model->hugToastText(), QStringLiteral("配对成功！已与 TA 实时连接 💞"));
    // The queued answer was used up by the bind. The polls need a partner too, or the first one
    // would turn the state into waiting and the interval into 5 seconds.
    backend->setDefaultSyncResult(withPartner(partner()));
    EXPECT_EQ(measuredPollInterval(), 8.0);
    advance(3);  // lets the toast go
  }
}

// An empty room is no success to announce, so there is neither toast nor haptic although the bind
// is not silent.
TEST_F(DashboardPairing, SuccessfulBindWithoutPartnerPollsEvery5SecondsQuietly) {
  EXPECT_TRUE(run(model->bindToRoom(QStringLiteral("ROOMA1"), false, true)));
  EXPECT_EQ(model->hugToastText(), std::nullopt);
  EXPECT_TRUE(phone.haptics().events().empty());
  EXPECT_EQ(measuredPollInterval(), 5.0);
}

TEST_F(DashboardPairing, FailedBindKeepsRoomAndStateAndShowsTheBackendText) {
  pairInto(QStringLiteral("ROOMA1"), std::nullopt);
  backend->enqueueSyncResult(networkDown());
  EXPECT_FALSE(run(model->bindToRoom(QStringLiteral("ROOMB2"), false, true)));
  EXPECT_EQ(model->cloudErrorMessage(), QStringLiteral("云端连接暂时波动：似乎已断开与互联网的连接。"));
  EXPECT_FALSE(model->isCloudWorking());
  // The new code is stored after the backend accepts it, so a failed bind leaves the earlier room
  // in both the store and the state.
  EXPECT_EQ(model->profileStore().pairedRoomCode(), QStringLiteral("ROOMA1"));
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::waitingForPartner("ROOMA1"));
}

TEST_F(DashboardPairing, BindingToAnotherRoomLeavesTheOldOneFirst) {
  pairInto(QStringLiteral("ROOMA1"), std::nullopt);
  EXPECT_TRUE(run(model->bindToRoom(QStringLiteral("ROOMB2"), false, true)));
  ASSERT_EQ(backend->calls().size(), 2);
  // The old room is left before the new one is entered, so that the phone is not listed in both.
  EXPECT_EQ(backend->calls()[0].operation, Op::deleteMyCloudData);
  EXPECT_EQ(backend->calls()[0].roomCode, QStringLiteral("ROOMA1"));
  EXPECT_EQ(backend->calls()[1].operation, Op::syncMember);
  EXPECT_EQ(backend->calls()[1].roomCode, QStringLiteral("ROOMB2"));
}

TEST_F(DashboardPairing, BindingToTheStoredRoomDeletesNothingAndAFailedDeleteIsIgnored) {
  pairInto(QStringLiteral("ROOMA1"), std::nullopt);
  // Typed in lower case, the code still equals the stored room once it is cleaned up, so this is
  // no change of room and nothing is deleted.
  EXPECT_TRUE(run(model->bindToRoom(QStringLiteral("rooma1"), false, false)));
  EXPECT_EQ(calls(Op::deleteMyCloudData), 0);

  // Leaving the old room is a courtesy step: when it fails, the new pairing goes ahead and no
  // error is shown.
  backend->enqueueDeleteResult(networkDown().failure());
  EXPECT_TRUE(run(model->bindToRoom(QStringLiteral("ROOMB2"), false, true)));
  EXPECT_EQ(model->profileStore().pairedRoomCode(), QStringLiteral("ROOMB2"));
  EXPECT_EQ(model->cloudErrorMessage(), std::nullopt);
}

TEST_F(DashboardPairing, TheDemoRoomIsJoinedOnceAndThenNeverReachesTheBackend) {
  EXPECT_TRUE(run(model->bindToRoom(QStringLiteral("neva99"), false, true)));
  // The join itself still goes to the backend once. The block below then tries the ways that lead
  // there in a real room: poll, visible sync, care gesture, poke and profile change.
  EXPECT_EQ(syncCalls(), 1);
  EXPECT_TRUE(model->isDevDemoRoom());
  backend->clearCalls();

  advance(30);
  run(model->syncWithCloudNow(false));
  model->sendQuickCare(QuickCareAction::water);
  model->pokeMascot(DashboardViewModel::FocusedPerson::partner);
  model->updateProfile(QStringLiteral("新名字"), QStringLiteral("bunny"));
  settle();
  EXPECT_TRUE(backend->calls().isEmpty());
  EXPECT_FALSE(model->isCloudWorking());
  // The poke still gets its toast in the demo room, with the demo partner's name.
  EXPECT_EQ(model->hugToastText(), QStringLiteral("💞 戳了戳 nra 的小脸蛋！"));
}

TEST_F(DashboardPairing, EnsureWaitingRoomRegisteredDoesNothingWhileConnected) {
  pairInto(QStringLiteral("ROOMA1"), partner());
  // Registering under the own code now would mean leaving the partner's room, so a connected model
  // must ignore the request.
  run(model->ensureWaitingRoomRegistered());
  EXPECT_TRUE(backend->calls().isEmpty());
}

TEST_F(DashboardPairing, EnsureWaitingRoomRegisteredRegistersUnderTheOwnCode) {
  run(model->ensureWaitingRoomRegistered());
  ASSERT_EQ(backend->calls().size(), 1);
  EXPECT_EQ(backend->calls()[0].roomCode, kDraft);
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::waitingForPartner(kDraft));
  EXPECT_EQ(model->hugToastText(), std::nullopt);
}

// The old room is deleted first, then the new code is registered. Afterwards the stored draft, the
// waiting state and the code on show must all agree.
TEST_F(DashboardPairing, RefreshMyExclusiveCodeLeavesTheRoomAndWaitsUnderANewCode) {
  pairInto(kDraft, std::nullopt);
  run(model->refreshMyExclusiveCode());
  const QString fresh = model->profileStore().draftRoomCode();
  EXPECT_NE(fresh, kDraft);
  EXPECT_EQ(fresh.size(), 6);
  // A new code must not be the demo room, where the phone could not meet a real partner.
  EXPECT_NE(fresh, QStringLiteral("NEVA99"));
  ASSERT_EQ(backend->calls().size(), 2);
  EXPECT_EQ(backend->calls()[0].operation, Op::deleteMyCloudData);
  EXPECT_EQ(backend->calls()[0].roomCode, kDraft);
  EXPECT_EQ(backend->calls()[1].roomCode, fresh);
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::waitingForPartner(fresh));
  EXPECT_EQ(model->waitingOrDraftCode(), fresh);
  EXPECT_EQ(measuredPollInterval(), 5.0);
}

// The left room decides whether the own code survives an unpair: a partner who joined this
// phone's code must not be paired again at once by the pairing gate's next registration.
struct UnpairCase {
  const char* name;
  // True when the room carries this phone's own code, which then has to be renewed. In the other
  // case the room was the partner's and the own code can stay.
  bool partnerJoinedMyCode;
};

class UnpairAndDelete : public DashboardPairing, public ::testing::WithParamInterface<UnpairCase> {};

TEST_P(UnpairAndDelete, ForgetsTheRoomAndKeepsOrRenewsTheOwnCode) {
  const QString room = GetParam().partnerJoinedMyCode ? kDraft : QStringLiteral("THEIRS");
  pairInto(room, partner());
  // These three entries belong to the partner being left. They are planted here so that the checks
  // below can see them removed.
  phone.preferences().setNumber(CoupleProfileStore::kLastSeenHugKey, 1.0);
  phone.preferences().setString(CoupleProfileStore::kLastSeenHugNoteKey, QStringLiteral("x"));
  phone.preferences().setNumber(CareNotificationService::kLastStressAlertKey, 1.0);
  // Puts a toast on screen. It has to vanish with the unpairing, as no time is advanced for its
  // own timer.
  model->pokeMascot(DashboardViewModel::FocusedPerson::me);
  ASSERT_TRUE(model->hugToastText());

  run(model->unpairAndDeleteCloudData());

  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::unpairedPreview());
  EXPECT_EQ(stateAnimations(), 1);
  EXPECT_EQ(model->profileStore().pairedRoomCode(), std::nullopt);
  EXPECT_EQ(model->hugToastText(), std::nullopt);
  EXPECT_EQ(model->latestWristReceipt(), std::nullopt);
  EXPECT_FALSE(model->isCloudWorking());
  EXPECT_FALSE(phone.preferences().contains(CoupleProfileStore::kLastSeenHugKey));
  EXPECT_FALSE(phone.preferences().contains(CoupleProfileStore::kLastSeenHugNoteKey));
  EXPECT_FALSE(phone.preferences().contains(CareNotificationService::kLastStressAlertKey));
  ASSERT_EQ(backend->calls().size(), 1);
  EXPECT_EQ(backend->calls()[0].operation, Op::deleteMyCloudData);
  EXPECT_EQ(backend->calls()[0].roomCode, room);

  // The bundle is read without advancing the clock, so the demo partner has to be written at once
  // and not after the debounce.
  const auto bundle = SharedSnapshotStore::loadBundle(phone.platform());
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->partnerSnapshot.id, QStringLiteral("nra"));
  EXPECT_FALSE(bundle->pairedRoomCode);
  EXPECT_FALSE(bundle->isPartnerConnected);

  const QString draft = model->profileStore().draftRoomCode();
  if (GetParam().partnerJoinedMyCode) {
    EXPECT_NE(draft, kDraft);
    // The new code has to be in the preferences too, or the next launch would bring back the code
    // that the old partner knows.
    EXPECT_EQ(phone.preferences().string(CoupleProfileStore::kDraftRoomCodeKey), draft);
  } else {
    EXPECT_EQ(draft, kDraft);
  }

  backend->clearCalls();
  advance(30);
  EXPECT_TRUE(backend->calls().isEmpty()) << "polling must stop";
  // The pairing gate registers again under the own code, never into the room just left.
  run(model->ensureWaitingRoomRegistered());
  ASSERT_EQ(backend->calls().size(), 1);
  if (GetParam().partnerJoinedMyCode) {
    EXPECT_NE(backend->calls()[0].roomCode, room);
  }
  EXPECT_EQ(backend->calls()[0].roomCode, draft);
}

INSTANTIATE_TEST_SUITE_P(Rooms, UnpairAndDelete,
                         ::testing::Values(UnpairCase{"PartnerJoinedMyCode", true},
                                           UnpairCase{"IJoinedThePartnersCode", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A poll that is stopped while its sync is on the way drops the answer that comes in afterwards.
enum class PollStopper { unpair, background, bindElsewhere };

struct StoppedPollCase {
  const char* name;
  PollStopper stopper;
  // The state right after the stop, which the late answer must leave alone.
  PartnerCloudState::Kind kindAfter;
};

class StoppedPoll : public DashboardPairing, public ::testing::WithParamInterface<StoppedPollCase> {};

TEST_P(StoppedPoll, IgnoresTheAnswerOfItsLastSync) {
  pairInto(QStringLiteral("ROOMA1"), std::nullopt);
  // While holding is on, a sync is logged but gets no answer, which keeps the poll's request on
  // its way.
  backend->setHolding(true);
  EXPECT_EQ(secondsToNextPoll(), 5.0);
  ASSERT_EQ(backend->waitingCount(), 1);
  // Calls made from here on are answered at once, as the stopper needs. The poll's request stays
  // held until releaseAll.
  backend->setHolding(false);

  switch (GetParam().stopper) {
    case PollStopper::unpair:
      run(model->unpairAndDeleteCloudData());
      break;
    case PollStopper::background:
      phone.lifecycle().setApplicationState(ApplicationState::background);
      settle();
      break;
    case PollStopper::bindElsewhere:
      EXPECT_TRUE(run(model->bindToRoom(QStringLiteral("ROOMB2"), true, true)));
      break;
  }
  // Taken after the stop and before the late answer, so the comparison below shows the effect of
  // that answer alone.
  const PartnerCloudState before = model->partnerCloudState();
  EXPECT_EQ(before.kind(), GetParam().kindAfter);

  // The room of the stopped poll answers late, now with a partner.
  backend->setDefaultSyncResult(withPartner(partner()));
  // The default above has to be set before this release, so that the held request is answered with
  // a partner and would visibly change the state if it were used.
  backend->releaseAll();
  settle();
  EXPECT_EQ(model->partnerCloudState(), before);
  EXPECT_EQ(model->hugToastText(), std::nullopt);

  // A bind to another room starts a poll of its own, so silence is expected in the other two
  // cases.
  if (GetParam().stopper != PollStopper::bindElsewhere) {
    backend->clearCalls();
    advance(30);
    EXPECT_EQ(syncCalls(), 0) << "no poll may start again";
  }
}

INSTANTIATE_TEST_SUITE_P(Stoppers, StoppedPoll,
                         ::testing::Values(StoppedPollCase{"Unpair", PollStopper::unpair,
                                                           PartnerCloudState::Kind::unpairedPreview},
                                           StoppedPollCase{"Background", PollStopper::background,
                                                           PartnerCloudState::Kind::waitingForPartner},
                                           StoppedPollCase{"BindToAnotherRoom", PollStopper::bindElsewhere,
                                                           PartnerCloudState::Kind::waitingForPartner}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Room results moving the state, as every poll, bind and care send delivers them.

TEST_F(DashboardPairing, ResultWithoutPartnerTurnsConnectedIntoWaitingAnimatedAndPollsEvery5Seconds) {
  pairInto(QStringLiteral("ROOMA1"), partner());
  backend->setDefaultSyncResult(alone());
  // The poll that brings the empty answer was still timed at 8 seconds. The new interval shows in
  // the gap after it.
  EXPECT_EQ(secondsToNextPoll(), 8.0);
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::waitingForPartner("ROOMA1"));
  EXPECT_EQ(stateAnimations(), 1);
  EXPECT_EQ(secondsToNextPoll(), 5.0);
  // Waiting again in the same room changes nothing.
  EXPECT_EQ(stateAnimations(), 1);
}

TEST_F(DashboardPairing, PollFindingThePartnerAnnouncesItAndPollsEvery8Seconds) {
  pairInto(QStringLiteral("ROOMA1"), std::nullopt);
  backend->setDefaultSyncResult(withPartner(partner()));
  EXPECT_EQ(secondsToNextPoll(), 5.0);
  EXPECT_EQ(model->partnerCloudState().kind(), Kind::connected);
  EXPECT_EQ(stateAnimations(), 1);
  // A partner found by a poll is announced by name, while a successful bind just says TA.
  EXPECT_EQ(model->hugToastText(), QStringLiteral("配对成功！小雨 已加入 💞"));
  EXPECT_EQ(phone.haptics().count(Event::notificationOf(Haptics::NotificationKind::success)), 1);
  EXPECT_EQ(secondsToNextPoll(), 8.0);
}

class PartnerNameToasts : public DashboardPairing, public ::testing::WithParamInterface<HostileText> {};

// Puts difficult partner names into two toasts, one after the opening words and one in the middle
// of a sentence. The fixed text around the name has to keep its place and direction in both.
TEST_P(PartnerNameToasts, KeepTheirDirectionWhateverTheName) {
  pairInto(QStringLiteral("ROOMA1"), std::nullopt);
  // As the backend client hands a row over: bounded.
  backend->setDefaultSyncResult(withPartner(SnapshotLimits::bounded(partner(GetParam().text))));
  // Running one poll brings the partner in and raises the first toast. The test stops here if no
  // poll came.
  ASSERT_TRUE(secondsToNextPoll());
  ASSERT_TRUE(model->hugToastText());
  EXPECT_TRUE(keepsItsOwnDirection(*model->hugToastText())) << model->hugToastText()->toStdString();
  EXPECT_TRUE(model->hugToastText()->startsWith(QStringLiteral("配对成功！")));

  model->pokeMascot(DashboardViewModel::FocusedPerson::partner);
  settle();
  ASSERT_TRUE(model->hugToastText());
  EXPECT_TRUE(keepsItsOwnDirection(*model->hugToastText())) << model->hugToastText()->toStdString();
  EXPECT_TRUE(model->hugToastText()->endsWith(QStringLiteral(" 的小脸蛋！")));
}

INSTANTIATE_TEST_SUITE_P(Names, PartnerNameToasts, ::testing::ValuesIn(hostileTexts()), [](const auto& info) {
  std::string name = info.param.name;
  // GoogleTest takes letters, digits and underscores in names, so everything else becomes an
  // underscore. The names must still differ afterwards. The cast is needed because isalnum is
  // undefined for negative char values.
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

struct SameValuesCase {
  const char* name;
  // How much newer the second copy is. All its other values are the same.
  double secondsLater;
  bool replaced;
};

class UnchangedPartner : public DashboardPairing, public ::testing::WithParamInterface<SameValuesCase> {};

TEST_P(UnchangedPartner, IsReplacedOnlyWhenNewerBy45SecondsOrItsTextChanged) {
  const VitalSnapshot first = partner();
  pairInto(QStringLiteral("ROOMA1"), first);
  // Lets the write caused by the pairing go out before the counting begins.
  advance(DashboardViewModel::kPublishDebounceSeconds);
  CountingPreferences counting(phone.preferences());
  phone.platform().preferences = &counting;
  int stateChanges = 0;
  QObject::connect(model.get(), &DashboardViewModel::partnerCloudStateChanged, model.get(), [&] { ++stateChanges; });

  VitalSnapshot later = first;
  later.updatedAt = first.updatedAt.addingSeconds(GetParam().secondsLater);
  backend->enqueueSyncResult(withPartner(later));
  run(model->syncWithCloudNow(true));
  // One second is enough for the debounced write but ends before the next poll at 8 seconds. That
  // poll would get the default answer without a partner and change the state.
  advance(1);

  // A copy that differs only in its time is ignored until it is 45 seconds newer, which spares a
  // signal and a bundle write on most polls. The limit is inclusive: 44.9 keeps the old copy and
  // 45 replaces it.
  EXPECT_EQ(stateChanges, GetParam().replaced ? 1 : 0);
  EXPECT_EQ(model->partnerCloudState().partner()->updatedAt, GetParam().replaced ? later.updatedAt : first.updatedAt);
  EXPECT_EQ(counting.bundleWrites, GetParam().replaced ? 1 : 0);
  // Newer time alone is no visible change, so the replacement is not animated.
  EXPECT_EQ(stateAnimations(), 0);
  // The platform pointer goes back before the local counter ends.
  phone.platform().preferences = &phone.preferences();
}

INSTANTIATE_TEST_SUITE_P(Gaps, UnchangedPartner,
                         ::testing::Values(SameValuesCase{"ThirtySeconds", 30, false},
                                           SameValuesCase{"FortyFourSeconds", 44.9, false},
                                           SameValuesCase{"FortyFiveSeconds", 45, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DashboardPairing, UnchangedPartnerWithANewRelativeTextIsReplaced) {
  VitalSnapshot first = partner();
  pairInto(QStringLiteral("ROOMA1"), first);
  backend->setDefaultSyncResult(withPartner(first));
  // 40 s later the stored partner reads "0 分钟前更新" while a copy 10 s newer still reads "刚刚同步".
  advance(50);
  animations.clear();
  VitalSnapshot later = first;
  // Ten seconds are far below the 45 that would replace an equal copy, so the changed relative
  // text must be the cause.
  later.updatedAt = first.updatedAt.addingSeconds(10);
  backend->enqueueSyncResult(withPartner(later));
  run(model->syncWithCloudNow(true));
  EXPECT_EQ(model->partnerCloudState().partner()->updatedAt, later.updatedAt);
  EXPECT_EQ(stateAnimations(), 0);
}

TEST_F(DashboardPairing, ChangedPartnerValuesAreReplacedAnimated) {
  pairInto(QStringLiteral("ROOMA1"), partner());
  VitalSnapshot changed = partner();
  // A changed value is taken over whatever the age of the copy, and unlike a mere time update it
  // is animated.
  changed.batteryPercent = 15;
  backend->enqueueSyncResult(withPartner(changed));
  run(model->syncWithCloudNow(true));
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::connected("ROOMA1", changed));
  EXPECT_EQ(stateAnimations(), 1);
}

TEST_F(DashboardPairing, ACareSendIntoAnEmptiedRoomTurnsTheStateIntoWaiting) {
  pairInto(QStringLiteral("ROOMA1"), partner());
  // A care send reports the room just as a sync does, so an answer without a partner shows that
  // the partner has left.
  backend->enqueueHugResult(alone());
  model->sendQuickCare(QuickCareAction::charge);
  settle();
  EXPECT_EQ(model->selectedCareAction(), QuickCareAction::charge);
  ASSERT_EQ(calls(Op::sendHug), 1);
  // The note travels with the action's tag in brackets before the readable text.
  EXPECT_EQ(backend->calls(Op::sendHug)[0].note, QStringLiteral("[charge]⚡️ 记得给手机充个电"));
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::waitingForPartner("ROOMA1"));
}

}  // namespace
}  // namespace duovella::testing
