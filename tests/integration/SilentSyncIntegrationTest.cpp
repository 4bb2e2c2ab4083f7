/*
 * Runs one silent background sync from start to finish against the test backend and checks its
 * three effects: the stored bundle, the notifications and the row the partner can read. The
 * partner is played by a bare client that writes its row directly, while this phone goes through
 * `AppServices` and `BackgroundSyncCoordinator`. The pass knows its room only from the bundle in
 * this phone's storage, so the partner's row, its note and that bundle must all be in place before
 * it starts.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <memory>

#include "model/DeviceIdentityKeychain.h"
#include "model/SharedSnapshotStore.h"
#include "platform/testing/FakePlatform.h"
#include "services/AppServices.h"
#include "services/BackgroundSyncCoordinator.h"
#include "services/CareNotificationService.h"
#include "support/EventLoop.h"
#include "support/TestBackend.h"
#include "sync/SupabaseRESTBackend.h"

namespace duovella {
namespace {

using testing::pumpUntil;

// "SS" and six characters from a set of 32 without I, O, 0 and 1, for example SSK7QWM3. That makes
// 32^6, about a thousand million codes, so two runs hardly ever meet in one room.
QString freshRoomCode() {
  const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
  QString code = QStringLiteral("SS");
  for (int i = 0; i < 6; ++i) code += alphabet[int(QRandomGenerator::system()->bounded(alphabet.size()))];
  return code;
}

// Gives an empty optional if the task does not finish in time, so callers test the optional before
// they look at the result in it.
template <typename T>
std::optional<T> await(QCoro::Task<T> task) {
  // Shared with the continuation, which may still run after this function has given up waiting and
  // must then have somewhere to write.
  auto result = std::make_shared<std::optional<T>>();
  auto chained = task.then([result](T value) { *result = std::move(value); });
  pumpUntil([&] { return result->has_value(); }, 20000);
  return *result;
}

// Two phones on the local backend: this one syncs silently, the partner's writes its row directly.
class SilentSyncIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend stamps care notes with its own clock; both phones follow the real one.
    const Instant realNow = Instant::fromDateTime(QDateTime::currentDateTimeUtc());
    me_.clock().setNow(realNow);
    partner_.clock().setNow(realNow);
  }

  void TearDown() override {
    // No client exists if the test ended before making them. Both are made one after the other, so
    // checking one is enough.
    if (!meClient_) return;
    await(meClient_->deleteMyCloudData(room_, DeviceIdentityKeychain::resolvePersistentDeviceId(me_)));
    await(partnerClient_->deleteMyCloudData(room_, partnerDevice_));
  }

  // Both platforms are declared above the clients made from them and so are destroyed after them.
  FakePlatform me_;
  FakePlatform partner_;
  QString room_ = freshRoomCode();
  QString partnerDevice_ = QStringLiteral("partner-") + freshRoomCode().toLower();
  std::shared_ptr<SupabaseRESTBackend> meClient_;
  std::shared_ptr<SupabaseRESTBackend> partnerClient_;
};

TEST_F(SilentSyncIntegrationTest, APassStoresThePartnerRowAnnouncesItsNoteAndAlerts) {
  DUOVELLA_REQUIRE_TEST_BACKEND(backend);
  meClient_ = std::make_shared<SupabaseRESTBackend>(me_.platform(), backend.baseUrl, backend.publishableKey);
  partnerClient_ = std::make_shared<SupabaseRESTBackend>(partner_.platform(), backend.baseUrl, backend.publishableKey);

  // The partner is in the room, stressed and nearly out of battery, and has sent a water note.
  VitalSnapshot partner = SharedSnapshotStore::placeholderMySnapshot(partner_.clock().now());
  partner.displayName = QStringLiteral("小满");
  partner.avatarEmoji = QStringLiteral("bunny");
  // Chosen together with the 12 percent battery so that the pass raises both the stress and the
  // battery alert expected below.
  partner.stressScore = 88;
  partner.hrvMilliseconds = 21;
  partner.batteryPercent = 12;
  partner.isCharging = false;
  // The sync has to come before the hug, because the backend refuses a note from a device without
  // a row.
  const auto joined = await(partnerClient_->syncMember(room_, partnerDevice_, partner));
  ASSERT_TRUE(joined && joined->ok()) << (joined ? joined->errorDescription().toStdString() : "no answer");
  const auto sent = await(partnerClient_->sendHug(room_, partnerDevice_, QuickCareAction::water.cloudNote()));
  ASSERT_TRUE(sent && sent->ok()) << (sent ? sent->errorDescription().toStdString() : "no answer");

  // This phone is paired to the room; its dashboard left its own snapshot in the bundle.
  VitalSnapshot mine = SharedSnapshotStore::placeholderMySnapshot(me_.clock().now().addingSeconds(-600));
  // This snapshot is dated ten minutes back, so the later check of `updatedAt` can tell a new
  // stamp from the saved one.
  mine.displayName = QStringLiteral("阿远");
  mine.stressScore = 40;
  mine.hrvMilliseconds = 52;
  // The demo partner fills the slot, so finding "小满" there afterwards proves the pass replaced it.
  // The code is saved in lower case although the partner joined with capitals; both must mean one
  // room.
  ASSERT_TRUE(SharedSnapshotStore::saveBundle(me_, mine, VitalSnapshot::demoPartnerNeva(me_.clock().now()),
                                              room_.toLower(), DeviceIdentityKeychain::resolvePersistentDeviceId(me_),
                                              false));

  AppServices services(me_.platform(), QStringLiteral("http://127.0.0.1:9/"));
  // The pass asks the services for its backend, and this factory points it at the test server.
  services.setCoupleSyncBackendFactory([&]() -> std::shared_ptr<CoupleSyncBackend> {
    return std::make_shared<SupabaseRESTBackend>(me_.platform(), backend.baseUrl, backend.publishableKey);
  });
  // Nothing moves this clock afterwards, so `updatedAt` can be compared with `now()` exactly.
  me_.clock().advance(5);
  auto done = std::make_shared<bool>(false);
  // Wraps the void task to raise a flag when it ends. The flag and the task are parameters, so the
  // coroutine keeps them alive even if the wait below gives up first.
  auto pass = [](QCoro::Task<void> task, std::shared_ptr<bool> done) -> QCoro::Task<void> {
    co_await std::move(task);
    *done = true;
  }(BackgroundSyncCoordinator::performSilentSync(services), done);
  ASSERT_TRUE(pumpUntil([&] { return *done; }, 20000));

  // The stored bundle: the own snapshot as uploaded and the partner's row with its note.
  const auto bundle = SharedSnapshotStore::loadBundle(me_);
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(bundle->isPartnerConnected);
  EXPECT_EQ(bundle->pairedRoomCode, room_.toLower());
  EXPECT_EQ(bundle->deviceId, DeviceIdentityKeychain::resolvePersistentDeviceId(me_));
  EXPECT_EQ(bundle->mySnapshot.displayName, QStringLiteral("阿远"));
  EXPECT_EQ(bundle->mySnapshot.updatedAt, me_.clock().now());
  EXPECT_EQ(bundle->partnerSnapshot.displayName, QStringLiteral("小满"));
  EXPECT_EQ(bundle->partnerSnapshot.stressScore, 88);
  EXPECT_EQ(bundle->partnerSnapshot.batteryPercent, 12);
  EXPECT_EQ(bundle->partnerSnapshot.lastHugNote, QuickCareAction::water.cloudNote());

  // The announcement and both alerts, in that order.
  const auto requests = me_.notifications().addedRequests();
  ASSERT_EQ(requests.size(), 3);
  EXPECT_TRUE(requests[0].identifier.startsWith(QStringLiteral("duovella.care.water.")));
  EXPECT_EQ(requests[0].content.title, QStringLiteral("小满"));
  // The note travels in its cloud form, but the notification must show the plain one.
  EXPECT_EQ(requests[0].content.body, QuickCareAction::water.plainNote());
  EXPECT_EQ(requests[1].identifier, CareNotificationService::kStressAlertIdentifier);
  EXPECT_EQ(requests[2].identifier, CareNotificationService::kBatteryAlertIdentifier);

  // The partner now sees this phone's uploaded row.
  const auto partnerView = await(partnerClient_->syncMember(room_, partnerDevice_, partner));
  ASSERT_TRUE(partnerView && partnerView->ok());
  ASSERT_TRUE(partnerView->value().partnerSnapshot);
  EXPECT_EQ(partnerView->value().partnerSnapshot->displayName, QStringLiteral("阿远"));
  EXPECT_EQ(partnerView->value().partnerSnapshot->stressScore, 40);
}

}  // namespace
}  // namespace duovella
