/*
 * Records each call, then answers it from a queue or a default result. The public methods log the
 * arguments and return a coroutine that first passes a gate, which parks it in a waiting list
 * while holding is on. release() resumes parked calls from the front, and only after that is their
 * result taken.
 */
#include "sync/FakeCoupleSyncBackend.h"

namespace duovella {

void FakeCoupleSyncBackend::release(int count) {
  for (int i = 0; i < count && !waiting_.empty(); ++i) {
    // The handle leaves the list before it is resumed, because the resumed caller may make a new
    // call that changes the same list.
    const std::coroutine_handle<> handle = waiting_.front();
    waiting_.pop_front();
    handle.resume();
  }
}

QList<FakeCoupleSyncBackend::Call> FakeCoupleSyncBackend::calls(Operation operation) const {
  QList<Call> matching;
  for (const Call& call : calls_)
    if (call.operation == operation) matching.append(call);
  return matching;
}

QCoro::Task<Result<RoomSyncResult>> FakeCoupleSyncBackend::syncMember(QString roomCode, QString deviceId,
                                                                      VitalSnapshot snapshot) {
  calls_.append(Call{Operation::syncMember, roomCode, deviceId, snapshot, {}});
  return completeRoom(this, &FakeCoupleSyncBackend::syncResults_, &FakeCoupleSyncBackend::defaultSync_);
}

QCoro::Task<Result<RoomSyncResult>> FakeCoupleSyncBackend::sendHug(QString roomCode, QString deviceId, QString note) {
  calls_.append(Call{Operation::sendHug, roomCode, deviceId, std::nullopt, note});
  return completeRoom(this, &FakeCoupleSyncBackend::hugResults_, &FakeCoupleSyncBackend::defaultHug_);
}

QCoro::Task<Result<void>> FakeCoupleSyncBackend::deleteMyCloudData(QString roomCode, QString deviceId) {
  calls_.append(Call{Operation::deleteMyCloudData, roomCode, deviceId, std::nullopt, {}});
  return completeDelete(this);
}

QCoro::Task<Result<RoomSyncResult>> FakeCoupleSyncBackend::completeRoom(
    FakeCoupleSyncBackend* fake, std::deque<Result<RoomSyncResult>> FakeCoupleSyncBackend::*queue,
    Result<RoomSyncResult> FakeCoupleSyncBackend::*fallback) {
  co_await Gate{fake};
  // The queue is read after the gate, so a result enqueued while the call is held can still answer
  // it.
  co_return next(fake->*queue, fake->*fallback);
}

QCoro::Task<Result<void>> FakeCoupleSyncBackend::completeDelete(FakeCoupleSyncBackend* fake) {
  co_await Gate{fake};
  co_return next(fake->deleteResults_, fake->defaultDelete_);
}

}  // namespace duovella
