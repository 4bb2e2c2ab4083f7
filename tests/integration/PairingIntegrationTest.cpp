// Two phones pairing through the local room backend with their dashboard view models.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRandomGenerator>
#include <memory>

#include "model/CoupleProfileStore.h"
#include "platform/testing/FakePlatform.h"
#include "services/AppServices.h"
#include "services/CareNotificationService.h"
#include "support/CountingSyncBackend.h"
#include "support/EventLoop.h"
#include "support/RandomRoomCode.h"
#include "support/TestBackend.h"
#include "sync/SupabaseRESTBackend.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella::testing {
namespace {

// One simulated phone with its own preferences, keychain, device identity and clock.
struct Phone {
  Phone(const TestBackend& server, const QString& nickname) {
    device.clock().setNow(Instant::fromDateTime(QDateTime::currentDateTimeUtc()));
    device.random().uuids = {QUuid::createUuid()};
    device.random().draws = {};
    for (int i = 0; i < 64; ++i) device.random().draws.append(QRandomGenerator::system()->generate());
    device.preferences().setString(CoupleProfileStore::kNicknameKey, nickname);
    device.preferences().setString(CoupleProfileStore::kDraftRoomCodeKey, randomRoomCode());
    services = std::make_unique<AppServices>(device.platform(), QStringLiteral("http://127.0.0.1:9"));
    backend = std::make_shared<CountingSyncBackend>(
        std::make_shared<SupabaseRESTBackend>(device.platform(), server.baseUrl, server.publishableKey));
    model = std::make_unique<DashboardViewModel>(*services, backend);
  }
  ~Phone() {
    model.reset();
    services.reset();
  }

  // Waits for the backend calls started so far (and `more` still to come) to return.
  bool settle(int more = 0) {
    const int target = backend->completed + more;
    return pumpUntil([&] { return backend->completed >= target; });
  }
  template <typename T>
  bool await(QCoro::Task<T> task) {
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<T> inner, std::shared_ptr<bool> flag) -> QCoro::Task<void> {
      co_await std::move(inner);
      *flag = true;
    }(std::move(task), done);
    return pumpUntil([&] { return *done; });
  }
  // Lets the poll's interval pass and waits for its sync to come back.
  bool poll(double seconds) {
    const int before = backend->completed;
    device.clock().advance(seconds);
    return pumpUntil([&] { return backend->completed > before; });
  }
  int careNotifications() {
    int count = 0;
    for (const auto& request : device.notifications().addedRequests())
      if (request.identifier.startsWith(CareNotificationService::kCareIdentifierPrefix)) ++count;
    return count;
  }

  FakePlatform device;
  std::unique_ptr<AppServices> services;
  std::shared_ptr<CountingSyncBackend> backend;
  std::unique_ptr<DashboardViewModel> model;
};

TEST(PairingIntegration, TwoPhonesPairSendCareAndUnpair) {
  DUOVELLA_REQUIRE_TEST_BACKEND(server);
  Phone a(server, QStringLiteral("阿光"));
  Phone b(server, QStringLiteral("小雨"));
  ASSERT_NE(a.model->profileStore().deviceId(), b.model->profileStore().deviceId());

  // A waits under its own code; B first waits under its own, then types A's code.
  ASSERT_TRUE(a.await(a.model->ensureWaitingRoomRegistered()));
  const QString roomA = a.model->profileStore().draftRoomCode();
  ASSERT_EQ(a.model->partnerCloudState(), PartnerCloudState::waitingForPartner(roomA))
      << a.model->cloudErrorMessage().value_or("").toStdString();
  ASSERT_TRUE(b.await(b.model->ensureWaitingRoomRegistered()));
  const QString roomB = b.model->profileStore().draftRoomCode();
  ASSERT_EQ(b.model->partnerCloudState(), PartnerCloudState::waitingForPartner(roomB));

  ASSERT_TRUE(b.await(b.model->bindToRoom(roomA.toLower(), false, true)));
  ASSERT_EQ(b.model->partnerCloudState().kind(), PartnerCloudState::Kind::connected)
      << b.model->cloudErrorMessage().value_or("").toStdString();
  EXPECT_EQ(b.model->partnerCloudState().roomCode(), roomA);
  EXPECT_EQ(b.model->partnerCloudState().partner()->displayName, QStringLiteral("阿光"));
  EXPECT_EQ(b.model->hugToastText(), QStringLiteral("配对成功！已与 TA 实时连接 💞"));

  // A's next poll, 5 s after its registration, finds B.
  ASSERT_TRUE(a.poll(5));
  ASSERT_EQ(a.model->partnerCloudState().kind(), PartnerCloudState::Kind::connected);
  EXPECT_EQ(a.model->partnerCloudState().partner()->displayName, QStringLiteral("小雨"));
  EXPECT_EQ(a.model->hugToastText(), QStringLiteral("配对成功！小雨 已加入 💞"));

  // A sends the water gesture; B's next poll announces it once.
  a.model->sendQuickCare(QuickCareAction::water);
  ASSERT_TRUE(a.settle(1));
  b.device.clock().advance(3);  // B's pairing toast has gone
  ASSERT_TRUE(b.poll(5));
  EXPECT_EQ(b.model->hugToastText(), QStringLiteral("阿光：🧋 记得喝口水"));
  EXPECT_EQ(b.careNotifications(), 1);
  ASSERT_TRUE(b.poll(8));
  EXPECT_EQ(b.careNotifications(), 1);

  // A unpairs; B falls back to waiting in the room, and A is not paired again.
  ASSERT_TRUE(a.await(a.model->unpairAndDeleteCloudData()));
  EXPECT_EQ(a.model->partnerCloudState(), PartnerCloudState::unpairedPreview());
  ASSERT_TRUE(b.poll(8));
  EXPECT_EQ(b.model->partnerCloudState(), PartnerCloudState::waitingForPartner(roomA));

  ASSERT_TRUE(a.await(a.model->ensureWaitingRoomRegistered()));
  EXPECT_NE(a.model->profileStore().draftRoomCode(), roomA);
  EXPECT_EQ(a.model->partnerCloudState().kind(), PartnerCloudState::Kind::waitingForPartner);
  ASSERT_TRUE(a.poll(5));
  EXPECT_EQ(a.model->partnerCloudState().kind(), PartnerCloudState::Kind::waitingForPartner);
  ASSERT_TRUE(b.poll(5));
  EXPECT_EQ(b.model->partnerCloudState(), PartnerCloudState::waitingForPartner(roomA));

  // Leave nothing behind in the shared database.
  ASSERT_TRUE(a.await(a.model->unpairAndDeleteCloudData()));
  ASSERT_TRUE(b.await(b.model->unpairAndDeleteCloudData()));
}

}  // namespace
}  // namespace duovella::testing
