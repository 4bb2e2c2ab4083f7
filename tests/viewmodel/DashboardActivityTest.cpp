/*
 * Drives a dashboard view model on a fake phone and a fake backend and checks how it behaves once
 * it runs: polling across background and foreground, visible and silent syncs, bundle writes,
 * toasts, pokes, care gestures, notification replies and battery changes. The room code and the
 * bundle have to be stored before the start, because the model restores its pairing from them
 * while it is built. Time moves when a test calls advance, while settle and run let started work
 * finish, so delays can be checked closely on both sides. Results are read from the model's
 * getters, the calls logged by the backend, the haptic events and the preferences.
 */
#include "ViewModelTestSupport.h"
#include "platform/testing/RecordingHaptics.h"

namespace duovella::testing {
namespace {

using Event = RecordingHaptics::Event;
using FP = DashboardViewModel::FocusedPerson;

class DashboardActivity : public ViewModelFixture {
 protected:
  // With a partner the model comes up connected and polls every 8 seconds. Without one only the
  // room code is stored, so it comes up waiting and polls every 5 seconds.
  void startPaired(std::optional<VitalSnapshot> p) {
    storeRoomCode(kRoom);
    if (p) {
      // The bundle has to name the same room as the stored code. A connected bundle of another
      // room would leave the model waiting.
      storeBundle(kRoom, true, *p);
      // Syncs and hug sends both report who is in the room, and an answer without a partner turns
      // a connected model into a waiting one. Both defaults therefore keep returning the partner.
      backend->setDefaultSyncResult(withPartner(*p));
      backend->setDefaultHugResult(withPartner(*p));
    }
    start();
    // Start-up syncs once by itself, so the logs are emptied after it and the tests count from
    // zero.
    backend->clearCalls();
    phone.haptics().clear();
  }
  // Care gestures use the same sendHug operation as pokes, so the calls are told apart by their
  // note.
  int pokeNotes() const {
    int count = 0;
    for (const auto& call : backend->calls(Op::sendHug))
      if (call.note == QuickCareAction::pokeNote()) ++count;
    return count;
  }
};

// ---------------------------------------------------------------------------------------------
// Polling across the app's life

TEST_F(DashboardActivity, BackgroundStopsPollingAndActivationRestartsItAtTheStateInterval) {
  // The connected round runs first and leaves a bundle and a background app behind, which the
  // steps below undo before the waiting round.
  for (const bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "connected" : "waiting");
    // A new backend also drops the default answers of the round before, which would bring the
    // partner into the waiting round.
    backend = std::make_shared<FakeCoupleSyncBackend>();
    model.reset();
    services.reset();
    // Both rounds use the same room code, so a leftover connected bundle would match it and the
    // waiting round would start connected.
    phone.preferences().remove(SharedSnapshotStore::kBundleKey);
    phone.lifecycle().setApplicationState(ApplicationState::active);
    startPaired(connected ? std::optional(partner()) : std::nullopt);

    phone.lifecycle().setApplicationState(ApplicationState::background);
    settle();
    // A poll left running would show up several times in 60 seconds: 7 times at 8 seconds or 12
    // times at 5.
    advance(60);
    EXPECT_EQ(syncCalls(), 0);

    phone.lifecycle().setApplicationState(ApplicationState::active);
    settle();
    EXPECT_EQ(syncCalls(), 1) << "activation syncs once at once";
    // The sync at activation comes on top of the poll, which still waits its full interval
    // afterwards.
    EXPECT_EQ(secondsToNextPoll(), connected ? 8.0 : 5.0);
    phone.lifecycle().setApplicationState(ApplicationState::background);
    settle();
  }
}

TEST_F(DashboardActivity, ActivationNeverPollsWithoutARealRoom) {
  // The empty entry means that no code is stored and no room is bound. NEVA99 is the demo room,
  // which is bound but must stay off the network.
  for (const char* stored : {"", "NEVA99"}) {
    SCOPED_TRACE(stored);
    model.reset();
    services.reset();
    if (*stored) storeRoomCode(QString::fromLatin1(stored));
    start();
    // Start-up removes a stored demo code, so the room has to be entered by a bind. That bind
    // reaches the backend once, which is why the log is cleared next.
    if (*stored) run(model->bindToRoom(QStringLiteral("NEVA99"), true, true));
    backend->clearCalls();
    phone.lifecycle().setApplicationState(ApplicationState::background);
    phone.lifecycle().setApplicationState(ApplicationState::active);
    advance(30);
    EXPECT_TRUE(backend->calls().isEmpty());
  }
}

// Three equal gaps in a row show that failures neither stretch the interval nor end the poll. A
// failed answer says nothing about the room, so the waiting state stays.
TEST_F(DashboardActivity, AFailingBackendIsRetriedAtTheSameIntervalWithoutMessages) {
  startPaired(std::nullopt);
  backend->setDefaultSyncResult(networkDown());
  EXPECT_EQ(secondsToNextPoll(), 5.0);
  EXPECT_EQ(secondsToNextPoll(), 5.0);
  EXPECT_EQ(secondsToNextPoll(), 5.0);
  EXPECT_EQ(model->cloudErrorMessage(), std::nullopt);
  EXPECT_FALSE(model->isCloudWorking());
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::waitingForPartner(kRoom));
}

// Each activation has to replace the poll before it. If the first poll and those of the five
// restarts ran side by side, 25 seconds would bring 30 syncs.
TEST_F(DashboardActivity, OnlyOnePollRunsAfterManyRestarts) {
  startPaired(std::nullopt);
  for (int i = 0; i < 5; ++i) {
    phone.lifecycle().setApplicationState(ApplicationState::background);
    phone.lifecycle().setApplicationState(ApplicationState::active);
    settle();
  }
  backend->clearCalls();
  advance(25);
  // One poll every 5 seconds syncs at 5, 10, 15, 20 and 25 seconds, the last one exactly at the
  // end of the advance.
  EXPECT_EQ(syncCalls(), 5);
}

// ---------------------------------------------------------------------------------------------
// Visible and silent syncs

TEST_F(DashboardActivity, VisibleSyncShowsTheBackendTextAndSilentSyncShowsNothing) {
  startPaired(partner());
  // A queued result answers one sync. Later syncs get the default again, which here holds the
  // partner.
  backend->enqueueSyncResult(networkDown());
  run(model->syncWithCloudNow(true));
  EXPECT_EQ(model->cloudErrorMessage(), std::nullopt);
  EXPECT_EQ(model->partnerCloudState().kind(), PartnerCloudState::Kind::connected);

  // The busy flag has fallen again when run returns, so watching the change signal is the way to
  // see that it was raised.
  bool sawBusy = false;
  QObject::connect(model.get(), &DashboardViewModel::isCloudWorkingChanged, model.get(),
                   [&] { sawBusy |= model->isCloudWorking(); });
  backend->enqueueSyncResult(CoupleSyncError::schemaNotInitialized());
  run(model->syncWithCloudNow(false));
  EXPECT_TRUE(sawBusy);
  EXPECT_FALSE(model->isCloudWorking());
  EXPECT_EQ(model->cloudErrorMessage(),
            QStringLiteral("云端数据表尚未初始化：请先打开 Supabase 后台「SQL Editor」，粘贴运行项目目录下的 "
                           "supabase_setup.sql 脚本"));
  // Even an error that is shown leaves the last known partner in place.
  EXPECT_EQ(model->partnerCloudState().kind(), PartnerCloudState::Kind::connected);

  // The queued error is used up, so this sync succeeds and takes the old error text away.
  run(model->syncWithCloudNow(false));
  EXPECT_EQ(model->cloudErrorMessage(), std::nullopt);
}

// Both syncs and the poll after them deliver the same note with the same send time. The first one
// has to mark the gesture as seen, or the same notification would be added again.
TEST_F(DashboardActivity, AnUnseenCareGestureIsAnnouncedOnce) {
  startPaired(partner());
  VitalSnapshot p = partner();
  p.lastHugNote = QuickCareAction::water.cloudNote();
  p.lastHugSentAt = now().addingSeconds(-10);
  backend->setDefaultSyncResult(withPartner(p));
  run(model->syncWithCloudNow(true));
  EXPECT_EQ(model->hugToastText(), QStringLiteral("小雨：🧋 记得喝口水"));
  run(model->syncWithCloudNow(true));
  // Eight seconds take in one more poll, a further chance for a second announcement.
  advance(8);
  int careNotifications = 0;
  for (const auto& request : phone.notifications().addedRequests())
    if (request.identifier.startsWith(CareNotificationService::kCareIdentifierPrefix)) {
      ++careNotifications;
      // The toast puts the partner's name in front of the text, while the notification body holds
      // the gesture text alone.
      EXPECT_EQ(request.content.body, QStringLiteral("🧋 记得喝口水"));
    }
  EXPECT_EQ(careNotifications, 1);
}

// ---------------------------------------------------------------------------------------------
// Bundle publishing

TEST_F(DashboardActivity, PublishesWithinTheDebounceWriteOnceWithTheLastValues) {
  startPaired(partner());
  // Lets a start-up write that still waits for its debounce go out before the counting begins.
  advance(1);
  CountingPreferences counting(phone.preferences());
  phone.platform().preferences = &counting;

  model->updateProfile(QStringLiteral("一"), QStringLiteral("cloud"));
  advance(0.1);
  model->updateProfile(QStringLiteral("二"), QStringLiteral("cloud"));
  advance(0.1);
  // The blanks and the line break around the name show that it is trimmed before it reaches the
  // bundle.
  model->updateProfile(QStringLiteral("  三 \n"), QStringLiteral("kitty"));
  // Each change starts the wait again. The last one comes at 0.2 s, so nothing is written at 0.37
  // s and the single write is there at 0.381 s. A wait counted from the first change would have
  // ended long before.
  advance(0.17);
  EXPECT_EQ(counting.bundleWrites, 0);
  advance(0.011);
  EXPECT_EQ(counting.bundleWrites, 1);
  advance(5);
  EXPECT_EQ(counting.bundleWrites, 1);

  const auto bundle = SharedSnapshotStore::loadBundle(phone.platform());
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->mySnapshot.displayName, QStringLiteral("三"));
  EXPECT_EQ(bundle->mySnapshot.avatarEmoji, QStringLiteral("kitty"));
  EXPECT_EQ(bundle->pairedRoomCode, kRoom);
  EXPECT_TRUE(bundle->isPartnerConnected);
  EXPECT_EQ(bundle->partnerSnapshot.displayName, QStringLiteral("小雨"));
  // The counter is a local object and the platform holds a plain pointer to it, so the pointer has
  // to go back to the lasting store before the test returns.
  phone.platform().preferences = &phone.preferences();
}

// 我 means "me" and is the name saved for a blank nickname. Shown for the partner it would name the
// wrong person, so the bundle says TA instead, even when blanks surround the name.
TEST_F(DashboardActivity, TheBundleNamesAnUnnamedPartnerTA) {
  startPaired(partner(QStringLiteral(" 我 ")));
  advance(1);
  run(model->syncWithCloudNow(true));
  // A profile change makes the model write the bundle again. Otherwise the bundle read below could
  // still be the one stored by startPaired, with the raw name.
  model->updateProfile(QStringLiteral("小满"), QStringLiteral("cloud"));
  advance(1);
  const auto bundle = SharedSnapshotStore::loadBundle(phone.platform());
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->partnerSnapshot.displayName, QStringLiteral("TA"));
}

// The store, the own snapshot and the backend all get the new profile from one call. The sync
// starts at once and does not wait for the next poll.
TEST_F(DashboardActivity, UpdateProfileSavesABlankNicknameAsMeAndSyncs) {
  startPaired(partner());
  model->updateProfile(QStringLiteral(" \n "), QStringLiteral("star"));
  settle();
  EXPECT_EQ(model->profileStore().nickname(), QStringLiteral("我"));
  EXPECT_EQ(model->profileStore().avatarEmoji(), QStringLiteral("star"));
  EXPECT_EQ(model->mySnapshot().displayName, QStringLiteral("我"));
  ASSERT_EQ(syncCalls(), 1);
  EXPECT_EQ(backend->calls()[0].snapshot->avatarEmoji, QStringLiteral("star"));
}

// ---------------------------------------------------------------------------------------------
// Toasts

TEST_F(DashboardActivity, ANewerToastReplacesTheOlderOneAndKeepsItsFullTime) {
  start();
  model->pokeMascot(FP::me);  // toast A
  const auto a = model->hugToastText();
  advance(1);
  // The new avatar changes the mascot name in the toast. With equal texts the two toasts could not
  // be told apart.
  model->updateProfile(QStringLiteral("小满"), QStringLiteral("bunny"));
  model->pokeMascot(FP::me);  // toast B, another mascot name
  const auto b = model->hugToastText();
  ASSERT_NE(a, b);
  // A toast lasts about 2.8 s. A appeared at 0 s and B at 1 s, so at 3.79 s A's timer has run
  // while B is still up, and at 3.81 s B's own time is over.
  advance(2.79);
  EXPECT_EQ(model->hugToastText(), b) << "A's timer must not clear B";
  advance(0.02);
  EXPECT_EQ(model->hugToastText(), std::nullopt);
}

// The first timer cannot tell two equal toasts apart. They appear at 0 s and 1 s, and the text
// goes between 2.79 s and 2.81 s instead of lasting until 3.8 s.
TEST_F(DashboardActivity, TheSameToastTwiceIsClearedByTheFirstTimer) {
  start();
  model->pokeMascot(FP::me);
  advance(1);
  model->pokeMascot(FP::me);
  advance(1.79);
  EXPECT_TRUE(model->hugToastText());
  advance(0.02);
  EXPECT_EQ(model->hugToastText(), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Care gestures and pokes

struct PokeGapCase {
  const char* name;
  // Seconds between the first and the second poke.
  double gap;
  // Poke notes the backend should have received after both pokes.
  int notes;
};

class PokeThrottle : public DashboardActivity, public ::testing::WithParamInterface<PokeGapCase> {};

// The limit covers the note sent to the partner, not the toast or the haptic, which answer both
// pokes. It is inclusive: a gap of 3.9 s leaves one note, and exactly 4.0 s allows the second.
TEST_P(PokeThrottle, SendsAPokeNoteAtMostEvery4Seconds) {
  startPaired(partner());
  model->pokeMascot(FP::partner);
  advance(GetParam().gap);
  model->pokeMascot(FP::partner);
  settle();
  EXPECT_EQ(pokeNotes(), GetParam().notes);
  EXPECT_EQ(model->hugToastText(), QStringLiteral("💞 戳了戳 小雨 的小脸蛋！"));
  EXPECT_EQ(phone.haptics().count(Event::impactOf(Haptics::ImpactStyle::rigid, 0.9)), 2);
}

// GoogleTest takes letters, digits and underscores in parameter names, so the gaps are spelled
// out.
INSTANTIATE_TEST_SUITE_P(Gaps, PokeThrottle,
                         ::testing::Values(PokeGapCase{"ThreePointNineSeconds", 3.9, 1},
                                           PokeGapCase{"FourSeconds", 4.0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DashboardActivity, APokePlaysARigidThenASoftHaptic) {
  start();
  model->pokeMascot(FP::me);
  EXPECT_EQ(phone.haptics().events(), std::vector<Event>{Event::impactOf(Haptics::ImpactStyle::rigid, 0.9)});
  // The soft impact follows about 0.11 s after the rigid one: it is missing at 0.109 s and present
  // at 0.111 s.
  advance(0.109);
  EXPECT_EQ(phone.haptics().events().size(), 1u);
  advance(0.002);
  EXPECT_EQ(phone.haptics().events(), (std::vector<Event>{Event::impactOf(Haptics::ImpactStyle::rigid, 0.9),
                                                          Event::impactOf(Haptics::ImpactStyle::soft, 0.75)}));
}

TEST_F(DashboardActivity, PokingTheOwnMascotNamesItsStyleAndSendsNothing) {
  // No mascot style is called dragon, so the toast below falls back to the mint cloud. The value
  // is stored before the start so that the model begins with it.
  phone.preferences().setString(CoupleProfileStore::kAvatarKey, QStringLiteral("dragon"));
  startPaired(partner());
  model->pokeMascot(FP::me);
  settle();
  EXPECT_EQ(model->hugToastText(), QStringLiteral("✨ 戳了戳自己的薄荷小云朵，Q 弹满格！"));
  EXPECT_TRUE(backend->calls().isEmpty());
}

TEST_F(DashboardActivity, PokingThePartnerWithoutARoomOnlyPlaysTheHaptics) {
  start();
  model->pokeMascot(FP::partner);
  // One second is enough for the delayed soft impact, so both haptics are in the log.
  advance(1);
  EXPECT_EQ(model->hugToastText(), std::nullopt);
  EXPECT_EQ(phone.haptics().events().size(), 2u);
  EXPECT_TRUE(backend->calls().isEmpty());
}

TEST_F(DashboardActivity, FailedSendsShowAToastForCareButNotForPokes) {
  startPaired(partner());
  backend->setDefaultHugResult(networkDown());
  model->pokeMascot(FP::partner);
  settle();
  EXPECT_EQ(model->hugToastText(), QStringLiteral("💞 戳了戳 小雨 的小脸蛋！"));
  // The backend logs the call although it fails, so this shows that the note was tried.
  EXPECT_EQ(pokeNotes(), 1);

  model->sendQuickCare(QuickCareAction::goodnight);
  settle();
  // The care failure takes the place of the poke toast. The failed poke before it left its
  // cheerful text standing.
  EXPECT_EQ(model->hugToastText(), QStringLiteral("发送稍慢：云端连接暂时波动：似乎已断开与互联网的连接。"));
  EXPECT_EQ(model->partnerCloudState().kind(), PartnerCloudState::Kind::connected);
  EXPECT_EQ(phone.haptics().count(Event::impactOf(Haptics::ImpactStyle::soft)), 1);
}

// The choice is kept although nothing can be sent, and a missing room is not reported as an error.
TEST_F(DashboardActivity, CareGestureWithoutARoomOnlyPlaysItsHapticAndRemembersTheChoice) {
  start();
  model->sendQuickCare(QuickCareAction::water);
  settle();
  EXPECT_EQ(model->selectedCareAction(), QuickCareAction::water);
  EXPECT_EQ(phone.haptics().events(), std::vector<Event>{Event::impactOf(Haptics::ImpactStyle::soft)});
  EXPECT_TRUE(backend->calls().isEmpty());
  EXPECT_EQ(model->hugToastText(), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Replies from notifications and battery changes

TEST_F(DashboardActivity, AReplyWhileActiveShowsItsReceiptAtOnce) {
  start();
  // A reply leaves two traces: the receipt text, and an action key that marks the receipt as not
  // yet shown.
  phone.preferences().setString(CareNotificationService::kLastWristReceiptTextKey, QStringLiteral("R1"));
  phone.preferences().setString(CareNotificationService::kUnseenWristReceiptActionKey, QStringLiteral("hug"));
  phone.inAppNotifications().post(CareNotificationService::kDidTriggerQuickCareFromWrist, QStringLiteral("R1"));
  settle();
  EXPECT_EQ(model->latestWristReceipt(), QStringLiteral("R1"));
  EXPECT_EQ(model->hugToastText(), QStringLiteral("✅ R1"));
  // The receipt has been shown, so its mark has to go, or the next activation would show it again.
  EXPECT_FALSE(phone.preferences().contains(CareNotificationService::kUnseenWristReceiptActionKey));
}

TEST_F(DashboardActivity, AReplyInTheBackgroundIsShownOnceAtTheNextActivation) {
  start();
  phone.lifecycle().setApplicationState(ApplicationState::background);
  phone.preferences().setString(CareNotificationService::kLastWristReceiptTextKey, QStringLiteral("R2"));
  phone.preferences().setString(CareNotificationService::kUnseenWristReceiptActionKey, QStringLiteral("water"));
  phone.inAppNotifications().post(CareNotificationService::kDidTriggerQuickCareFromWrist, QStringLiteral("R2"));
  settle();
  // In the background the receipt text is taken over at once, but the toast waits until somebody
  // can see it.
  EXPECT_EQ(model->latestWristReceipt(), QStringLiteral("R2"));
  EXPECT_EQ(model->hugToastText(), std::nullopt);

  phone.lifecycle().setApplicationState(ApplicationState::active);
  settle();
  // The toast at activation is the bare text, without the check mark used while the app is active.
  EXPECT_EQ(model->hugToastText(), QStringLiteral("R2"));
  EXPECT_EQ(phone.haptics().count(Event::notificationOf(Haptics::NotificationKind::success)), 1);

  // Three seconds outlast the toast, so any text found after the next activation would be a new
  // toast.
  advance(3);
  phone.lifecycle().setApplicationState(ApplicationState::background);
  phone.lifecycle().setApplicationState(ApplicationState::active);
  settle();
  EXPECT_EQ(model->hugToastText(), std::nullopt);
  EXPECT_EQ(phone.haptics().count(Event::notificationOf(Haptics::NotificationKind::success)), 1);
}

TEST_F(DashboardActivity, ABatteryChangeUpdatesPublishesAndSyncsOnlyInARealRoom) {
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "demo room" : "real room");
    model.reset();
    services.reset();
    backend = std::make_shared<FakeCoupleSyncBackend>();
    // Sets a known start level for both rounds. Without it the second round would begin at 30
    // percent and charging, and the change below would change nothing.
    phone.battery().setLevel(0.8f);
    phone.battery().setState(DeviceBattery::State::Unplugged);
    start();
    run(model->bindToRoom(demo ? QStringLiteral("NEVA99") : kRoom, true, true));
    advance(1);
    backend->clearCalls();
    CountingPreferences counting(phone.preferences());
    phone.platform().preferences = &counting;

    phone.battery().setLevel(0.3f);
    phone.battery().setState(DeviceBattery::State::Charging);
    settle();
    EXPECT_EQ(model->mySnapshot().batteryPercent, 30);
    EXPECT_TRUE(model->mySnapshot().isCharging);
    EXPECT_EQ(model->mySnapshot().updatedAt, now());
    // Level and charging state change one after the other, yet they lead to one sync. The demo
    // room gets none, but its bundle is still written below.
    EXPECT_EQ(syncCalls(), demo ? 0 : 1);
    advance(0.2);
    EXPECT_EQ(counting.bundleWrites, 1);
    // The counter ends with this round of the loop, so the platform pointer is put back here and
    // not after the loop.
    phone.platform().preferences = &phone.preferences();
  }
}

}  // namespace
}  // namespace duovella::testing
