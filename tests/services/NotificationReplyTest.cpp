/*
 * Checks what happens when the user answers a care notification with one of its action buttons. A
 * recognised action leaves a receipt in the preferences, announces it inside the app and posts a
 * confirming notification; then, if the stored bundle names a real room, the care note goes to the
 * partner through the sync backend. The fixture runs the service on a fake phone: storeBundle sets
 * the partner and room, and press delivers the response and returns a record of its completion
 * calls. The bundle has to be stored before the press, because the reply takes the name and room
 * from it. Holding the backend lets a test look at the state between the local steps and the end
 * of the send.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include <memory>

#include "model/DeviceIdentityKeychain.h"
#include "model/SharedSnapshotStore.h"
#include "platform/NotificationResponse.h"
#include "platform/testing/FakePlatform.h"
#include "services/CareNotificationService.h"
#include "support/HostileText.h"
#include "sync/FakeCoupleSyncBackend.h"

namespace duovella {
namespace {

using Service = CareNotificationService;
using Operation = FakeCoupleSyncBackend::Operation;

class NotificationReplyTest : public ::testing::Test {
 protected:
  // Only the constructor ties the service to the phone. The tests never call it to deliver a
  // reply; press goes through the phone's notification centre.
  NotificationReplyTest() {
    service_ = std::make_unique<Service>(phone_);
    // Counts how often a client is asked for, but hands out the same backend each time, so the
    // calls of all replies collect in one place.
    service_->setReplyBackendFactory([this]() -> std::shared_ptr<CoupleSyncBackend> {
      ++clientsBuilt_;
      return backend_;
    });
    phone_.inAppNotifications().observe(Service::kDidTriggerQuickCareFromWrist, &observer_,
                                        [this](const QVariant& object) { inApp_ << object.toString(); });
    // 09:05:42.6 in Shanghai (the tests' zone).
    phone_.clock().setNow(Instant::fromDateTime(
        QDateTime(QDate(2026, 3, 14), QTime(9, 5, 42, 600), QTimeZone(QByteArrayLiteral("Asia/Shanghai")))));
  }

  // Stores what a reply needs to know. An empty roomCode means a bundle without a room. A failed
  // assertion leaves only this helper, not the test that called it.
  void storeBundle(const std::optional<QString>& roomCode, const QString& partnerName = QStringLiteral("小满")) {
    VitalSnapshot me = SharedSnapshotStore::placeholderMySnapshot(phone_.clock().now());
    VitalSnapshot partner = VitalSnapshot::demoPartnerNeva(phone_.clock().now());
    partner.displayName = partnerName;
    ASSERT_TRUE(SharedSnapshotStore::saveBundle(phone_, me, partner, roomCode, QStringLiteral("device-a"), true));
  }

  // The notification is the same for every press, so differences between results come from the
  // action identifier and the stored bundle. The returned record is shared, so it can still be
  // read after the service is gone.
  std::shared_ptr<RecordingNotificationCenter::Completion> press(const QString& actionIdentifier) {
    return phone_.notifications().respond(actionIdentifier,
                                          NotificationRequest{QStringLiteral("duovella.care.hug.1"),
                                                              {QStringLiteral("小满"), QStringLiteral("抱抱"), true,
                                                               QStringLiteral("DUOVELLA_COUPLE_CARD")},
                                                              0.4});
  }

  // Receipt identifiers carry whole seconds, so the fraction is dropped here as well.
  qint64 unixSecondsNow() { return qint64(phone_.clock().now().unixSeconds()); }

  // Declared first and so destroyed last: the service is built on it and must go before it.
  FakePlatform phone_;
  std::shared_ptr<FakeCoupleSyncBackend> backend_ = std::make_shared<FakeCoupleSyncBackend>();
  int clientsBuilt_ = 0;
  QObject observer_;
  QStringList inApp_;
  std::unique_ptr<Service> service_;
};

// Follows one reply through all its effects. The backend is not held here, so the send has already
// finished when press returns.
TEST_F(NotificationReplyTest, AWaterReplyLeavesAReceiptConfirmsItAndSendsTheTaggedNote) {
  storeBundle(QStringLiteral("ABCD12"));
  auto completion = press(QStringLiteral("ACTION_CARE_water"));

  const QString receipt = QStringLiteral("⌚️ 09:05 已回复 小满：「🧋 记得喝口水」");
  EXPECT_EQ(phone_.preferences().string(Service::kLastWristReceiptTextKey), receipt);
  EXPECT_EQ(phone_.preferences().string(Service::kUnseenWristReceiptActionKey), QStringLiteral("water"));
  EXPECT_EQ(inApp_, QStringList{receipt});

  ASSERT_EQ(phone_.notifications().addedRequests().size(), 1);
  // The whole request is compared, so a change to its identifier, texts or delay shows up here.
  EXPECT_EQ(phone_.notifications().addedRequests()[0],
            (NotificationRequest{QStringLiteral("duovella.receipt.") + QString::number(unixSecondsNow()),
                                 {QStringLiteral("已回复 小满"),
                                  QStringLiteral("⌚️ 已发送「🧋 记得喝口水」"), true, QString()},
                                 0.5}));

  const auto sends = backend_->calls(Operation::sendHug);
  ASSERT_EQ(sends.size(), 1);
  EXPECT_EQ(sends[0].roomCode, QStringLiteral("ABCD12"));
  // The sender is the device's persistent id, not the "device-a" that storeBundle wrote into the
  // bundle.
  EXPECT_EQ(sends[0].deviceId, DeviceIdentityKeychain::resolvePersistentDeviceId(phone_));
  // The action's name goes in brackets before the visible text, so the note carries the kind of
  // care as well as its wording.
  EXPECT_EQ(sends[0].note, QStringLiteral("[water]🧋 记得喝口水"));
  EXPECT_EQ(clientsBuilt_, 1);
  EXPECT_EQ(completion->calls, 1);

  // The receipt is unseen until the dashboard takes it.
  const auto unseen = Service::consumeUnseenWristReceipt(phone_);
  // Must hold before the pair is read. It carries the receipt's text and the action turned back
  // from its stored name into the enum value.
  ASSERT_TRUE(unseen);
  EXPECT_EQ(unseen->first, receipt);
  EXPECT_EQ(unseen->second, QuickCareAction::water);
}

// A reply can arrive before anything was saved. It still gets a receipt, but with no room there is
// nowhere to send it.
TEST_F(NotificationReplyTest, WithoutABundleTheDemoPartnerIsNamedAndNothingIsSent) {
  auto completion = press(QStringLiteral("ACTION_CARE_goodnight"));
  // Taken from the model and not written out, so the test keeps working if the demo name changes.
  const QString name = VitalSnapshot::demoPartnerNeva(phone_.clock().now()).displayName;
  EXPECT_EQ(phone_.preferences().string(Service::kLastWristReceiptTextKey),
            QStringLiteral("⌚️ 09:05 已回复 ") + name + QStringLiteral("：「🌙 晚安，早点睡」"));
  ASSERT_EQ(phone_.notifications().addedRequests().size(), 1);
  EXPECT_EQ(phone_.notifications().addedRequests()[0].content.title, QStringLiteral("已回复 ") + name);
  EXPECT_TRUE(backend_->calls().isEmpty());
  EXPECT_EQ(completion->calls, 1);
}

// The name is text chosen by someone else and is placed inside both the receipt and the
// confirmation title. Control characters in it must not change the direction of the words around
// it.
TEST_F(NotificationReplyTest, TheReceiptKeepsItsDirectionWhateverThePartnersName) {
  for (const testing::HostileText& hostile : testing::hostileTexts()) {
    SCOPED_TRACE(hostile.name);
    storeBundle(std::nullopt, hostile.text);
    // Requests pile up over the loop, so the count is taken anew each time. It proves that the
    // last one, checked below, belongs to this name.
    const qsizetype before = phone_.notifications().addedRequests().size();
    press(QStringLiteral("ACTION_CARE_hug"));
    const std::optional<QString> receipt = phone_.preferences().string(Service::kLastWristReceiptTextKey);
    ASSERT_TRUE(receipt);
    EXPECT_TRUE(testing::keepsItsOwnDirection(*receipt)) << receipt->toStdString();
    // The fixed ending must survive whole, so a name may not swallow or cut off what follows it.
    EXPECT_TRUE(receipt->endsWith(QStringLiteral("：「☁️ 给你一个大大的抱抱」")));
    ASSERT_EQ(phone_.notifications().addedRequests().size(), before + 1);
    EXPECT_TRUE(testing::keepsItsOwnDirection(phone_.notifications().addedRequests().last().content.title));
  }
}

struct IgnoredCase {
  const char* name;
  QString actionIdentifier;
};

class IgnoredResponseTest : public NotificationReplyTest, public ::testing::WithParamInterface<IgnoredCase> {};

// The room is a valid one, so only the unrecognised action can be what prevents a send. The
// completion must still be called, once, although there is nothing to do.
TEST_P(IgnoredResponseTest, CompletesAtOnceWithNothingStoredOrPosted) {
  storeBundle(QStringLiteral("ABCD12"));
  auto completion = press(GetParam().actionIdentifier);
  EXPECT_EQ(completion->calls, 1);
  EXPECT_FALSE(phone_.preferences().contains(Service::kLastWristReceiptTextKey));
  EXPECT_FALSE(phone_.preferences().contains(Service::kUnseenWristReceiptActionKey));
  EXPECT_TRUE(inApp_.isEmpty());
  EXPECT_TRUE(phone_.notifications().addedRequests().isEmpty());
  EXPECT_TRUE(backend_->calls().isEmpty());
}

// The part after "ACTION_CARE_" must match a known action exactly, including case: "Hug" and an
// empty rest are both refused. The default identifier stands for a click on the notification
// itself.
INSTANTIATE_TEST_SUITE_P(Responses, IgnoredResponseTest,
                         ::testing::Values(IgnoredCase{"click", NotificationResponse::kDefaultActionIdentifier},
                                           IgnoredCase{"unknownGesture", QStringLiteral("ACTION_CARE_kiss")},
                                           IgnoredCase{"prefixOnly", QStringLiteral("ACTION_CARE_")},
                                           IgnoredCase{"wrongCase", QStringLiteral("ACTION_CARE_Hug")},
                                           IgnoredCase{"otherPrefix", QStringLiteral("ACTION_HUG")}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LocalOnlyCase {
  const char* name;
  // Empty stores a bundle without a room, while the blank case stores a code made of spaces. Both
  // must count as no room.
  std::optional<QString> roomCode;
};

class LocalOnlyReplyTest : public NotificationReplyTest, public ::testing::WithParamInterface<LocalOnlyCase> {};

// Local effects do not depend on the room: the receipt and confirmation appear as usual.
TEST_P(LocalOnlyReplyTest, RecordsAndConfirmsLocallyWithoutSending) {
  storeBundle(GetParam().roomCode);
  auto completion = press(QStringLiteral("ACTION_CARE_hug"));
  EXPECT_EQ(completion->calls, 1);
  EXPECT_EQ(phone_.preferences().string(Service::kUnseenWristReceiptActionKey), QStringLiteral("hug"));
  EXPECT_EQ(inApp_.size(), 1);
  EXPECT_EQ(phone_.notifications().addedRequests().size(), 1);
  EXPECT_TRUE(backend_->calls().isEmpty());
  // The room is checked before the factory is called, so a reply that stays local builds no
  // client.
  EXPECT_EQ(clientsBuilt_, 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, LocalOnlyReplyTest,
                         ::testing::Values(LocalOnlyCase{"demoRoom", QStringLiteral("NEVA99")},
                                           LocalOnlyCase{"noRoom", std::nullopt},
                                           LocalOnlyCase{"blankRoom", QStringLiteral("  ")}),
                         [](const auto& info) { return std::string(info.param.name); });

// The code is stored with a space, a tab, a newline and lower-case letters, yet must reach the
// backend as "ABCD12".
TEST_F(NotificationReplyTest, SendsTheRoomCodeTrimmedAndUpperCased) {
  storeBundle(QStringLiteral(" \tabcd12\n"));
  press(QStringLiteral("ACTION_CARE_charge"));
  const auto sends = backend_->calls(Operation::sendHug);
  ASSERT_EQ(sends.size(), 1);
  EXPECT_EQ(sends[0].roomCode, QStringLiteral("ABCD12"));
  EXPECT_EQ(sends[0].note, QStringLiteral("[charge]⚡️ 记得给手机充个电"));
}

struct SendCase {
  const char* name;
  // A function, so each test builds its own result when it runs.
  std::function<Result<RoomSyncResult>()> answer;
};

class ReplySendTest : public NotificationReplyTest, public ::testing::WithParamInterface<SendCase> {};

// The completion tells the system that the reply has been handled, so it must wait for the send
// and then come exactly once, whatever the answer was.
TEST_P(ReplySendTest, CompletesOnceOnlyAfterTheSendFinishes) {
  storeBundle(QStringLiteral("ABCD12"));
  // Both the hold and the queued answer must be in place before the press, which starts the send
  // straight away.
  backend_->setHolding(true);
  backend_->enqueueHugResult(GetParam().answer());

  auto completion = press(QStringLiteral("ACTION_CARE_hug"));
  // Everything the user sees has happened before the send.
  EXPECT_EQ(inApp_.size(), 1);
  EXPECT_EQ(phone_.notifications().addedRequests().size(), 1);
  EXPECT_EQ(backend_->waitingCount(), 1);
  EXPECT_EQ(completion->calls, 0);

  backend_->releaseAll();
  EXPECT_EQ(completion->calls, 1);
  // Another minute of fake time would reveal a timer that completes the same reply a second time.
  phone_.clock().advance(60);
  EXPECT_EQ(completion->calls, 1);
}

// One success and three kinds of failure, from the server, the network and decoding. None of them
// may leave the reply without its completion.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReplySendTest,
    ::testing::Values(
        SendCase{"success", [] { return Result<RoomSyncResult>(RoomSyncResult{}); }},
        SendCase{"serverError",
                 [] { return Result<RoomSyncResult>(CoupleSyncError::serverMessage(QStringLiteral("boom"))); }},
        SendCase{"offline",
                 [] { return Result<RoomSyncResult>(CoupleSyncError::networkFailure(QStringLiteral("offline"))); }},
        SendCase{"undecodable", [] { return Result<RoomSyncResult>(SyncFailure::decoding()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationReplyTest, TheSendOutlivesTheService) {
  storeBundle(QStringLiteral("ABCD12"));
  backend_->setHolding(true);
  auto completion = press(QStringLiteral("ACTION_CARE_water"));
  // The service goes away with the send still waiting. What runs after the release may therefore
  // not rely on the service, only on what the send itself keeps.
  service_.reset();
  backend_->releaseAll();
  EXPECT_EQ(completion->calls, 1);
}

TEST_F(NotificationReplyTest, EachReplyBuildsItsOwnClientAndOnlyTheLatestReceiptStays) {
  storeBundle(QStringLiteral("ABCD12"));
  auto first = press(QStringLiteral("ACTION_CARE_water"));
  // Moves the time from 09:05:42.6 to 09:06:43.6, which changes both the minute shown in the
  // receipt and the second used in the identifier.
  phone_.clock().advance(61);
  auto second = press(QStringLiteral("ACTION_CARE_goodnight"));

  EXPECT_EQ(clientsBuilt_, 2);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 1);
  // The preferences hold a single receipt, so the second reply replaces the text and action of the
  // first.
  EXPECT_EQ(phone_.preferences().string(Service::kLastWristReceiptTextKey),
            QStringLiteral("⌚️ 09:06 已回复 小满：「🌙 晚安，早点睡」"));
  EXPECT_EQ(phone_.preferences().string(Service::kUnseenWristReceiptActionKey), QStringLiteral("goodnight"));
  const auto requests = phone_.notifications().addedRequests();
  ASSERT_EQ(requests.size(), 2);
  // The confirmations do not replace each other: with different identifiers both stay in the list.
  EXPECT_NE(requests[0].identifier, requests[1].identifier);
}

}  // namespace
}  // namespace duovella
