#pragma once
// Shared set-up of the dashboard view-model tests: one simulated phone, its services, a scripted
// backend, and helpers to drive coroutines with the manual clock.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <optional>

#include "model/CoupleProfileStore.h"
#include "model/SharedSnapshotStore.h"
#include "platform/Preferences.h"
#include "platform/testing/FakePlatform.h"
#include "services/AppServices.h"
#include "services/CareNotificationService.h"
#include "support/EventLoop.h"
#include "sync/FakeCoupleSyncBackend.h"
#include "support/LoopbackHttpServer.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella::testing {

// Forwards to the phone's preferences and counts the writes of the shared bundle.
class CountingPreferences : public Preferences {
 public:
  explicit CountingPreferences(Preferences& inner) : inner_(inner) {}
  int bundleWrites = 0;

  std::optional<QString> string(const QString& key) const override { return inner_.string(key); }
  std::optional<bool> boolean(const QString& key) const override { return inner_.boolean(key); }
  std::optional<double> number(const QString& key) const override { return inner_.number(key); }
  std::optional<qint64> integer(const QString& key) const override { return inner_.integer(key); }
  std::optional<QByteArray> data(const QString& key) const override { return inner_.data(key); }
  bool contains(const QString& key) const override { return inner_.contains(key); }
  void setString(const QString& key, const QString& value) override { inner_.setString(key, value); }
  void setBoolean(const QString& key, bool value) override { inner_.setBoolean(key, value); }
  void setNumber(const QString& key, double value) override { inner_.setNumber(key, value); }
  void setInteger(const QString& key, qint64 value) override { inner_.setInteger(key, value); }
  void setData(const QString& key, const QByteArray& value) override {
    if (key == SharedSnapshotStore::kBundleKey) ++bundleWrites;
    inner_.setData(key, value);
  }
  void remove(const QString& key) override { inner_.remove(key); }

 private:
  Preferences& inner_;
};

using Op = FakeCoupleSyncBackend::Operation;

class ViewModelFixture : public ::testing::Test {
 protected:
  static inline const QString kDraft = QStringLiteral("MYCODE");
  static inline const QString kRoom = QStringLiteral("ROOM42");

  ViewModelFixture() {
    forecast.setScript(LoopbackHttpServer::respond(404, "{}"));
    // A stored own code keeps the profile store's first-start pairing check out of the way.
    phone.preferences().setString(CoupleProfileStore::kDraftRoomCodeKey, kDraft);
  }
  ~ViewModelFixture() override {
    backend->setHolding(false);
    backend->releaseAll();
    model.reset();
    services.reset();
  }

  void storeRoomCode(const QString& code) {
    phone.preferences().setString(CoupleProfileStore::kPairedRoomCodeKey, code);
  }
  void storeBundle(const std::optional<QString>& room, bool connected, const VitalSnapshot& partner) {
    SharedSnapshotStore::saveBundle(phone.platform(), SharedSnapshotStore::placeholderMySnapshot(now()), partner, room,
                                    QStringLiteral("device"), connected);
  }

  void start() {
    // Forecasts go to this test's own loopback server, never to the internet.
    services = std::make_unique<AppServices>(phone.platform(), forecast.url(QString()).toString());
    model = std::make_unique<DashboardViewModel>(*services, backend);
    settle();
  }
  // Runs what is due now, and lets queued Qt events through.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      phone.clock().runDue();
    }
  }
  void advance(double seconds) {
    phone.clock().advance(seconds);
    settle();
  }
  // Runs an operation to its end; only loopback replies are waited for, never the clock.
  template <typename T>
  T run(QCoro::Task<T> task) {
    auto out = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> inner, std::shared_ptr<std::optional<T>> result) -> QCoro::Task<void> {
      *result = co_await std::move(inner);
    }(std::move(task), out);
    EXPECT_TRUE(finishes([&] { return out->has_value(); })) << "the operation did not finish";
    return out->value_or(T{});
  }
  void run(QCoro::Task<void> task) {
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<void> inner, std::shared_ptr<bool> flag) -> QCoro::Task<void> {
      co_await std::move(inner);
      *flag = true;
    }(std::move(task), done);
    EXPECT_TRUE(finishes([&] { return *done; })) << "the operation did not finish";
  }
  bool finishes(const std::function<bool()>& done) {
    settle();
    return pumpUntil([&] {
      phone.clock().runDue();
      return done();
    });
  }

  Instant now() { return phone.clock().now(); }
  int calls(Op op) const { return backend->callCount(op); }
  int syncCalls() const { return calls(Op::syncMember); }
  QString deviceId() const { return model->profileStore().deviceId(); }

  VitalSnapshot partner(const QString& name = QStringLiteral("小雨")) {
    VitalSnapshot p = VitalSnapshot::demoPartnerNeva(now());
    p.id = QStringLiteral("partner-device");
    p.displayName = name;
    p.cityWeather.reset();
    p.updatedAt = now();
    return p;
  }
  static RoomSyncResult withPartner(const VitalSnapshot& p) { return RoomSyncResult{std::nullopt, p}; }
  static RoomSyncResult alone() { return RoomSyncResult{}; }
  static Result<RoomSyncResult> networkDown() {
    return CoupleSyncError::networkFailure(QStringLiteral("似乎已断开与互联网的连接。"));
  }

  // Seconds between the syncs of the running poll, measured over the next two polls.
  std::optional<double> measuredPollInterval(double horizon = 20) {
    std::optional<double> first;
    const int before = syncCalls();
    for (double t = 0; t < horizon; t += 0.5) {
      advance(0.5);
      const int made = syncCalls() - before;
      if (made >= 1 && !first) first = t + 0.5;
      if (made >= 2) return t + 0.5 - *first;
    }
    return std::nullopt;
  }
  // Seconds until the running poll's next sync, or absent when none comes within `horizon`.
  std::optional<double> secondsToNextPoll(double horizon = 20) {
    const int before = syncCalls();
    for (double t = 0; t < horizon; t += 0.5) {
      advance(0.5);
      if (syncCalls() > before) return t + 0.5;
    }
    return std::nullopt;
  }

  FakePlatform phone;
  LoopbackHttpServer forecast;
  std::shared_ptr<FakeCoupleSyncBackend> backend = std::make_shared<FakeCoupleSyncBackend>();
  std::unique_ptr<AppServices> services;
  std::unique_ptr<DashboardViewModel> model;
};

}  // namespace duovella::testing
