#pragma once
// A room backend that forwards to another (the real client) and counts the calls started and come
// back, so that tests wait for the network on a condition instead of guessing.

#include <memory>

#include "sync/CoupleSyncBackend.h"

namespace duovella::testing {

class CountingSyncBackend : public CoupleSyncBackend {
 public:
  explicit CountingSyncBackend(std::shared_ptr<CoupleSyncBackend> inner = nullptr) : inner(std::move(inner)) {}

  // May be set after construction, for a client that needs a phone made with this backend.
  std::shared_ptr<CoupleSyncBackend> inner;
  int started = 0;
  int completed = 0;

  QCoro::Task<Result<RoomSyncResult>> syncMember(QString roomCode, QString deviceId, VitalSnapshot snapshot) override {
    auto forward = inner;
    ++started;
    auto result = co_await forward->syncMember(roomCode, deviceId, snapshot);
    ++completed;
    co_return result;
  }
  QCoro::Task<Result<RoomSyncResult>> sendHug(QString roomCode, QString deviceId, QString note) override {
    auto forward = inner;
    ++started;
    auto result = co_await forward->sendHug(roomCode, deviceId, note);
    ++completed;
    co_return result;
  }
  QCoro::Task<Result<void>> deleteMyCloudData(QString roomCode, QString deviceId) override {
    auto forward = inner;
    ++started;
    auto result = co_await forward->deleteMyCloudData(roomCode, deviceId);
    ++completed;
    co_return result;
  }
};

}  // namespace duovella::testing
