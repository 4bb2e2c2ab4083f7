#pragma once
// A test double of the room backend: records every call and answers with scripted results.

#include <QList>
#include <QString>
#include <coroutine>
#include <deque>
#include <optional>

#include "sync/CoupleSyncBackend.h"

namespace duovella {

class FakeCoupleSyncBackend : public CoupleSyncBackend {
 public:
  enum class Operation { syncMember, sendHug, deleteMyCloudData };
  struct Call {
    Operation operation;
    QString roomCode;  // as the caller passed it
    QString deviceId;
    std::optional<VitalSnapshot> snapshot;  // syncMember only
    QString note;                           // sendHug only
  };

  // Queued results are used in order, each when its call completes; an empty queue falls back
  // to the default (an empty room, or a successful delete).
  void enqueueSyncResult(Result<RoomSyncResult> result) { syncResults_.push_back(std::move(result)); }
  void enqueueHugResult(Result<RoomSyncResult> result) { hugResults_.push_back(std::move(result)); }
  void enqueueDeleteResult(Result<void> result) { deleteResults_.push_back(std::move(result)); }
  void setDefaultSyncResult(Result<RoomSyncResult> result) { defaultSync_ = std::move(result); }
  void setDefaultHugResult(Result<RoomSyncResult> result) { defaultHug_ = std::move(result); }
  void setDefaultDeleteResult(Result<void> result) { defaultDelete_ = std::move(result); }

  // Without holding, a call completes at once (before the caller's co_await returns). While held,
  // calls are recorded and then wait until release() lets them complete, oldest first.
  void setHolding(bool holding) { holding_ = holding; }
  int waitingCount() const { return int(waiting_.size()); }
  void release(int count = 1);
  void releaseAll() { release(waitingCount()); }

  const QList<Call>& calls() const { return calls_; }
  QList<Call> calls(Operation operation) const;
  int callCount(Operation operation) const { return int(calls(operation).size()); }
  void clearCalls() { calls_.clear(); }

  // Held calls must be released before the fake is destroyed.
  QCoro::Task<Result<RoomSyncResult>> syncMember(QString roomCode, QString deviceId, VitalSnapshot snapshot) override;
  QCoro::Task<Result<RoomSyncResult>> sendHug(QString roomCode, QString deviceId, QString note) override;
  QCoro::Task<Result<void>> deleteMyCloudData(QString roomCode, QString deviceId) override;

 private:
  struct Gate {
    FakeCoupleSyncBackend* fake;
    bool await_ready() const noexcept { return !fake->holding_; }
    void await_suspend(std::coroutine_handle<> handle) { fake->waiting_.push_back(handle); }
    void await_resume() const noexcept {}
  };
  static QCoro::Task<Result<RoomSyncResult>> completeRoom(FakeCoupleSyncBackend* fake,
                                                         std::deque<Result<RoomSyncResult>> FakeCoupleSyncBackend::*queue,
                                                         Result<RoomSyncResult> FakeCoupleSyncBackend::*fallback);
  static QCoro::Task<Result<void>> completeDelete(FakeCoupleSyncBackend* fake);
  template <typename T>
  static T next(std::deque<T>& queue, const T& fallback) {
    if (queue.empty()) return fallback;
    T result = std::move(queue.front());
    queue.pop_front();
    return result;
  }

  QList<Call> calls_;
  std::deque<Result<RoomSyncResult>> syncResults_;
  std::deque<Result<RoomSyncResult>> hugResults_;
  std::deque<Result<void>> deleteResults_;
  Result<RoomSyncResult> defaultSync_ = RoomSyncResult{};
  Result<RoomSyncResult> defaultHug_ = RoomSyncResult{};
  Result<void> defaultDelete_;
  bool holding_ = false;
  std::deque<std::coroutine_handle<>> waiting_;
};

}  // namespace duovella
