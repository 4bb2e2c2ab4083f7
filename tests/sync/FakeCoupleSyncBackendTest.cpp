#include <gtest/gtest.h>

#include "support/CapturedTask.h"
#include "sync/FakeCoupleSyncBackend.h"
#include "sync/SyncPrinters.h"

namespace duovella {
namespace {

using testing::CapturedTask;
using Operation = FakeCoupleSyncBackend::Operation;

// Leaves the own half empty; the partner's id alone tells which queued result a call received.
RoomSyncResult roomWithPartner(const QString& id) {
  VitalSnapshot partner;
  partner.id = id;
  return RoomSyncResult{std::nullopt, partner};
}

TEST(FakeCoupleSyncBackend, RecordsCallsAndHandsOutQueuedResultsThenTheDefault) {
  FakeCoupleSyncBackend fake;
  fake.enqueueSyncResult(roomWithPartner("p1"));
  fake.enqueueSyncResult(CoupleSyncError::networkFailure(QStringLiteral("请求超时。")));
  VitalSnapshot own;
  own.id = "me";

  CapturedTask<Result<RoomSyncResult>> first(fake.syncMember(" ab12 ", "dev", own));
  CapturedTask<Result<RoomSyncResult>> second(fake.syncMember("AB12", "dev", own));
  CapturedTask<Result<RoomSyncResult>> third(fake.syncMember("AB12", "dev", own));
  CapturedTask<Result<RoomSyncResult>> hug(fake.sendHug("AB12", "dev", "[ACTION_CARE_HUG] 抱抱"));
  CapturedTask<Result<void>> removed(fake.deleteMyCloudData("AB12", "dev"));

  // Nothing pumps an event loop here: without holding, the calls finish as soon as they start. The
  // results may be read only after this check.
  ASSERT_TRUE(first.done() && second.done() && third.done() && hug.done() && removed.done());
  EXPECT_EQ(first.result().value().partnerSnapshot->id, "p1");
  EXPECT_EQ(second.result().failure(), SyncFailure(CoupleSyncError::networkFailure(QStringLiteral("请求超时。"))));
  EXPECT_EQ(third.result().value(), RoomSyncResult{});
  EXPECT_TRUE(removed.result().ok());

  ASSERT_EQ(fake.calls().size(), 5);
  // Recorded as passed in; trimming and upper-casing do not happen in the fake.
  EXPECT_EQ(fake.calls()[0].roomCode, " ab12 ");
  EXPECT_EQ(fake.calls()[0].snapshot->id, "me");
  EXPECT_EQ(fake.calls(Operation::sendHug).first().note, QStringLiteral("[ACTION_CARE_HUG] 抱抱"));
  EXPECT_EQ(fake.callCount(Operation::deleteMyCloudData), 1);
}

TEST(FakeCoupleSyncBackend, HeldCallsWaitForReleaseInOrder) {
  FakeCoupleSyncBackend fake;
  fake.setHolding(true);
  fake.enqueueHugResult(roomWithPartner("first"));
  CapturedTask<Result<RoomSyncResult>> a(fake.sendHug("AB12", "dev", "a"));
  CapturedTask<Result<RoomSyncResult>> b(fake.sendHug("AB12", "dev", "b"));
  EXPECT_EQ(fake.callCount(Operation::sendHug), 2);
  EXPECT_EQ(fake.waitingCount(), 2);
  EXPECT_FALSE(a.done());

  // A result queued while the call waits is still the one it gets.
  fake.enqueueHugResult(roomWithPartner("second"));
  // Lets one call go, the oldest. The result is taken at this moment and not when the call was
  // made, which is how b can still receive the one queued after it.
  fake.release();
  ASSERT_TRUE(a.done());
  EXPECT_FALSE(b.done());
  EXPECT_EQ(a.result().value().partnerSnapshot->id, "first");
  fake.releaseAll();
  ASSERT_TRUE(b.done());
  EXPECT_EQ(b.result().value().partnerSnapshot->id, "second");
  EXPECT_EQ(fake.waitingCount(), 0);
}

}  // namespace
}  // namespace duovella
