/*
 * Checks the silent sync pass, which uploads the own row and takes in the partner's, and the
 * background runs that start it. Most tests store a bundle in the fake platform, start a pass
 * directly or through a launched task, and pump the event loop until it ends. They then look at
 * what the fake backend was sent, what is stored, which notifications were added and how the task
 * completed. Time is the fake clock's and moves only when a test advances it. The handler has to
 * be registered before a task is launched, and fixtures such as the backend's reply have to be set
 * before the pass reaches them.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "model/CoupleProfileStore.h"
#include "model/DeviceIdentityKeychain.h"
#include "model/SharedSnapshotStore.h"
#include "model/StressCalculator.h"
#include "platform/AppLifecycle.h"
#include "platform/InProcessBackgroundTaskScheduler.h"
#include "platform/testing/FakePlatform.h"
#include "services/AppServices.h"
#include "services/BackgroundSyncCoordinator.h"
#include "services/CareNotificationService.h"
#include "services/HealthKitService.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/MemberRowJson.h"
#include "sync/FakeCoupleSyncBackend.h"
#include "sync/SupabaseRESTBackend.h"

namespace duovella {
namespace {

using testing::LoopbackHttpServer;
using testing::pumpUntil;
using Operation = FakeCoupleSyncBackend::Operation;
using Coordinator = BackgroundSyncCoordinator;

// Runs a pass from a test and remembers when it has ended.
class Pass {
 public:
  // Starts the pass at once. The task that run returns is dropped, and the coroutine goes on by
  // itself until the pass has ended.
  explicit Pass(QCoro::Task<void> task) { run(std::move(task), done_); }
  bool done() const { return *done_; }

 private:
  // Static, with both arguments by value, so the coroutine's frame owns the task and a share of
  // the flag. If a test gives up waiting and its Pass is destroyed, a pass ending later still
  // writes to a living flag.
  static QCoro::Task<void> run(QCoro::Task<void> task, std::shared_ptr<bool> done) {
    co_await std::move(task);
    *done = true;
  }
  std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
};

// The own row as last stored. Its numbers differ from those the tests feed in (battery 64 against
// 43, 17 and 100, variability 41 against 45), so an upload shows whether a value was kept or
// replaced.
VitalSnapshot storedMe(Instant now) {
  VitalSnapshot me = SharedSnapshotStore::placeholderMySnapshot(now.addingSeconds(-3600));
  me.displayName = QStringLiteral("阿远");
  me.hrvMilliseconds = 41;
  me.stressScore = 44;
  me.restingHeartRateBPM = 58;
  me.heartRateBPM = 71;
  me.sleepHours = 6.5;
  me.todaySteps = 3200;
  me.batteryPercent = 64;
  me.isCharging = false;
  return me;
}

// A quiet partner: the hug fields of the demo snapshot are cleared, so a note is announced only
// where a test sets one.
VitalSnapshot partnerRow(Instant now) {
  VitalSnapshot partner = VitalSnapshot::demoPartnerNeva(now);
  partner.id = QStringLiteral("partner-device");
  partner.displayName = QStringLiteral("小满");
  partner.stressScore = 30;
  partner.hrvMilliseconds = 50;
  partner.batteryPercent = 80;
  partner.isCharging = false;
  partner.lastHugSentAt = std::nullopt;
  partner.lastHugNote = std::nullopt;
  return partner;
}

// Differs from the fixture's forecast in temperature, weather code and day or night, so a
// refreshed city can't be taken for the cached one.
CityWeatherSnapshot cachedCity() {
  CityWeatherSnapshot city;
  city.cityName = QStringLiteral("杭州");
  city.latitude = 30.28;
  city.longitude = 120.16;
  city.temperatureCelsius = 9.0;
  city.weatherCode = 61;
  city.isDay = false;
  return city;
}

// The services are built on phone_ and declared last, so they are destroyed first, while the
// platform, the server and the backend they use still exist.
class BackgroundSyncTest : public ::testing::Test {
 protected:
  BackgroundSyncTest() {
    forecast_.setScript(
        LoopbackHttpServer::respond(200, R"({"current":{"temperature_2m":21.4,"weather_code":3,"is_day":1}})"));
    // The forecast address points at the loopback server, so the weather request gets the scripted
    // answer.
    services_ = std::make_unique<AppServices>(phone_, forecast_.url(QStringLiteral("/")).toString());
    services_->setCoupleSyncBackendFactory([this]() -> std::shared_ptr<CoupleSyncBackend> {
      // Counts how often a client is asked for, which lets a test show that a pass stopped before
      // it even built one.
      ++clientsBuilt_;
      return backend_;
    });
  }

  Instant now() { return phone_.clock().now(); }

  // The partner row is two hours old and marked as not connected, and the device id "device-a" is
  // not the resolved one, so a pass that saves leaves visible traces in all three. A failed ASSERT
  // here ends only this helper; the test itself goes on.
  void storeBundle(const std::optional<QString>& roomCode) {
    ASSERT_TRUE(SharedSnapshotStore::saveBundle(phone_, storedMe(now()), partnerRow(now().addingSeconds(-7200)),
                                                roomCode, QStringLiteral("device-a"), false));
  }

  // Pumps the event loop because the pass may wait for the loopback server, whose replies arrive
  // as events. On return the pass has ended, or the test is marked as failed.
  void runPass() {
    Pass pass(Coordinator::performSilentSync(*services_));
    ASSERT_TRUE(pumpUntil([&] { return pass.done(); }));
  }

  // Gives a snapshot only if there was exactly one upload, so ASSERT_TRUE(uploaded()) also rules
  // out a second one. After two passes it returns nothing unless the calls were cleared in
  // between.
  std::optional<VitalSnapshot> uploaded() {
    const auto calls = backend_->calls(Operation::syncMember);
    if (calls.size() != 1) return std::nullopt;
    return calls[0].snapshot;
  }

  FakePlatform phone_;
  LoopbackHttpServer forecast_;
  std::shared_ptr<FakeCoupleSyncBackend> backend_ = std::make_shared<FakeCoupleSyncBackend>();
  int clientsBuilt_ = 0;
  std::unique_ptr<AppServices> services_;
};

// With bundle false nothing is stored at all, and roomCode is then not looked at.
struct RoomCase {
  const char* name;
  bool bundle;
  std::optional<QString> roomCode;
};

class SilentSyncRoomTest : public BackgroundSyncTest, public ::testing::WithParamInterface<RoomCase> {};

// Nothing to sync is not a failure: the task completes with true although no client was built. The
// request for the next run is still made, so syncing can begin once there is a room.
TEST_P(SilentSyncRoomTest, WithoutARealRoomARefreshRunMakesNoCallAndStillSucceeds) {
  if (GetParam().bundle) storeBundle(GetParam().roomCode);
  Coordinator::registerIfNeeded(*services_);
  const auto task = phone_.backgroundTasks().launch(Coordinator::kRefreshTaskIdentifier);
  ASSERT_TRUE(task);
  ASSERT_TRUE(pumpUntil([&] { return task->completion().has_value(); }));
  EXPECT_EQ(task->completion(), true);
  EXPECT_EQ(clientsBuilt_, 0);
  EXPECT_TRUE(backend_->calls().isEmpty());
  ASSERT_EQ(phone_.backgroundTasks().submittedRequests().size(), 1);
  // 1200 seconds are twenty minutes. The fake clock hasn't moved since the launch, so now() is
  // still the time the run counted from.
  EXPECT_EQ(phone_.backgroundTasks().submittedRequests()[0],
            (AppRefreshTaskRequest{QStringLiteral("com.ruvo.duovella.app.refresh"), now().addingSeconds(1200)}));
}

// The names become parts of the test names, so they must be unique and may hold only letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Rooms, SilentSyncRoomTest,
                         ::testing::Values(RoomCase{"noBundle", false, std::nullopt},
                                           RoomCase{"noRoomCode", true, std::nullopt},
                                           RoomCase{"blankRoomCode", true, QStringLiteral("   ")},
                                           RoomCase{"demoRoom", true, QStringLiteral("NEVA99")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackgroundSyncTest, WhileThePartnerHasNotJoinedOnlyTheOwnRowIsUploaded) {
  storeBundle(QStringLiteral("abcd12"));
  const auto before = SharedSnapshotStore::loadBundle(phone_);
  // A reply with the own row but no partner: the room exists and only this device is in it.
  backend_->setDefaultSyncResult(RoomSyncResult{storedMe(now()), std::nullopt});
  // Moves the time on, so that a bundle saved by the pass would carry another time stamp and fail
  // the comparison with the one loaded before.
  phone_.clock().advance(30);

  runPass();

  ASSERT_EQ(backend_->callCount(Operation::syncMember), 1);
  const auto call = backend_->calls(Operation::syncMember)[0];
  // The code was stored in small letters and has to reach the backend unchanged.
  EXPECT_EQ(call.roomCode, QStringLiteral("abcd12")) << "the room code as stored";
  EXPECT_EQ(call.deviceId, DeviceIdentityKeychain::resolvePersistentDeviceId(phone_));
  EXPECT_EQ(SharedSnapshotStore::loadBundle(phone_), before);
  EXPECT_TRUE(phone_.notifications().addedRequests().isEmpty());
}

TEST_F(BackgroundSyncTest, WithLiveHealthOffTheStoredValuesGoUpWithAFreshTimeStamp) {
  storeBundle(QStringLiteral("ABCD12"));
  phone_.clock().advance(90);
  runPass();
  ASSERT_TRUE(uploaded());
  // The row was stored 90 seconds ago by the fake clock, so it is rebuilt from that moment; only
  // updatedAt then moves to the present. Comparing whole snapshots also catches any other field
  // that changed.
  VitalSnapshot expected = storedMe(phone_.clock().now().addingSeconds(-90));
  expected.updatedAt = now();
  EXPECT_EQ(*uploaded(), expected) << "the fake battery reads unknown, so its values stay too";
}

// The level is a fraction from 0 to 1, negative when unknown; percent and charging are the values
// expected in the upload.
struct BatteryCase {
  const char* name;
  float level;
  DeviceBattery::State state;
  qint64 percent;
  bool charging;
};

class SilentSyncBatteryTest : public BackgroundSyncTest, public ::testing::WithParamInterface<BatteryCase> {};

TEST_P(SilentSyncBatteryTest, ReadsTheBatteryWhenItsLevelIsKnown) {
  storeBundle(QStringLiteral("ABCD12"));
  phone_.battery().setLevel(GetParam().level);
  phone_.battery().setState(GetParam().state);
  runPass();
  ASSERT_TRUE(uploaded());
  // The pass itself has to turn monitoring on: the test never does.
  EXPECT_TRUE(phone_.battery().isMonitoringEnabled());
  EXPECT_EQ(uploaded()->batteryPercent, GetParam().percent);
  EXPECT_EQ(uploaded()->isCharging, GetParam().charging);
}

// Percentages are rounded to the nearest: 0.426 gives 43 and 0.174 gives 17. A full battery counts
// as charging. With level -1 the state is ignored too, so the stored 64 and false stay although
// the fake says Charging.
INSTANTIATE_TEST_SUITE_P(Levels, SilentSyncBatteryTest,
                         ::testing::Values(BatteryCase{"unplugged", 0.426f, DeviceBattery::State::Unplugged, 43, false},
                                           BatteryCase{"charging", 0.174f, DeviceBattery::State::Charging, 17, true},
                                           BatteryCase{"full", 1.0f, DeviceBattery::State::Full, 100, true},
                                           BatteryCase{"unknownKeepsStored", -1.0f, DeviceBattery::State::Charging, 64,
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty hrv or resting means that no such sample exists; stress is the score expected in the
// upload.
struct HealthCase {
  const char* name;
  std::optional<double> hrv;
  std::optional<double> resting;
  qint64 stress;
};

class SilentSyncHealthTest : public BackgroundSyncTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(SilentSyncHealthTest, WithLiveHealthOnTheReadingReplacesTheHealthValues) {
  storeBundle(QStringLiteral("ABCD12"));
  phone_.preferences().setBoolean(CoupleProfileStore::kPreferLiveHealthKitKey, true);
  const Instant t = now();
  // The samples ended 590 seconds before the pass, so they are recent readings. An absent value
  // adds no sample, which is not the same as a sample of zero.
  if (GetParam().hrv)
    phone_.health().addQuantitySample(HealthStore::DataType::HeartRateVariabilitySDNN, t.addingSeconds(-600),
                                      t.addingSeconds(-590), *GetParam().hrv);
  if (GetParam().resting)
    phone_.health().addQuantitySample(HealthStore::DataType::RestingHeartRate, t.addingSeconds(-600),
                                      t.addingSeconds(-590), *GetParam().resting);

  runPass();

  ASSERT_TRUE(uploaded());
  EXPECT_EQ(uploaded()->stressScore, GetParam().stress);
  // The measured value goes up even when it is too low to score: 0.8 is uploaded as 0.8 while the
  // stress score is the one for no reading.
  EXPECT_EQ(uploaded()->hrvMilliseconds, GetParam().hrv.value_or(0));
  EXPECT_EQ(uploaded()->restingHeartRateBPM, qint64(GetParam().resting.value_or(0)));
  // Nothing else was measured: zeros, not the stored values.
  EXPECT_EQ(uploaded()->heartRateBPM, 0);
  EXPECT_EQ(uploaded()->sleepHours, 0);
  EXPECT_EQ(uploaded()->todaySteps, 0);
  // Live health data replaces the health values only; the rest of the stored row, such as the
  // name, stays.
  EXPECT_EQ(uploaded()->displayName, QStringLiteral("阿远"));
}

// The first two expectations come from the calculator itself, so they follow a change to its
// formula. The 28 is written out: it is the score both for a variability of 0.8 and for none at
// all, with or without a resting rate.
INSTANTIATE_TEST_SUITE_P(Readings, SilentSyncHealthTest,
                         ::testing::Values(HealthCase{"measured", 45.0, 62.0,
                                                      StressCalculator::calculateScore(45.0, 62)},
                                           HealthCase{"withoutResting", 45.0, std::nullopt,
                                                      StressCalculator::calculateScore(45.0, std::nullopt)},
                                           HealthCase{"tooLowVariability", 0.8, 62.0, 28},
                                           HealthCase{"nothing", std::nullopt, std::nullopt, 28}),
                         [](const auto& info) { return std::string(info.param.name); });

// The forecast reply holds no city name, so the name has to come from the cached city while
// temperature and code come from the reply: 9.0 becomes 21.4 and 61 becomes 3. The merged city is
// also written back, so the next pass starts from it.
TEST_F(BackgroundSyncTest, RefreshesTheCachedCityWeatherAndKeepsIt) {
  storeBundle(QStringLiteral("ABCD12"));
  CoupleProfileStore(phone_).setMyCityWeather(cachedCity());
  runPass();
  ASSERT_TRUE(uploaded());
  ASSERT_TRUE(uploaded()->cityWeather);
  EXPECT_EQ(uploaded()->cityWeather->cityName, QStringLiteral("杭州"));
  EXPECT_EQ(uploaded()->cityWeather->temperatureCelsius, 21.4);
  EXPECT_EQ(uploaded()->cityWeather->weatherCode, 3);
  EXPECT_EQ(CoupleProfileStore(phone_).myCityWeather(), uploaded()->cityWeather);
}

TEST_F(BackgroundSyncTest, AFailedForecastUploadsTheCachedWeather) {
  storeBundle(QStringLiteral("ABCD12"));
  // Replaces the good reply scripted by the fixture. The pass must not stop at the failed
  // forecast, and the city goes up whole, just as it was cached.
  forecast_.setScript(LoopbackHttpServer::respond(500, "{}"));
  CoupleProfileStore(phone_).setMyCityWeather(cachedCity());
  runPass();
  ASSERT_TRUE(uploaded());
  EXPECT_EQ(uploaded()->cityWeather, cachedCity());
}

// The partner carries two reasons for a notification, a stress score of 90 and a hug note sent a
// minute ago.
TEST_F(BackgroundSyncTest, APartnerRowIsStoredAnnouncedOnceAndChecked) {
  storeBundle(QStringLiteral("ABCD12"));
  VitalSnapshot partner = partnerRow(now());
  partner.stressScore = 90;
  partner.hrvMilliseconds = 22;
  partner.lastHugSentAt = now().addingSeconds(-60);
  partner.lastHugNote = QStringLiteral("[water]🧋 记得喝口水");
  // The reply has no own row, so the stored own snapshot can only be the one that was uploaded, as
  // checked below.
  backend_->setDefaultSyncResult(RoomSyncResult{std::nullopt, partner});

  runPass();

  const auto bundle = SharedSnapshotStore::loadBundle(phone_);
  ASSERT_TRUE(bundle);
  ASSERT_TRUE(uploaded());
  EXPECT_EQ(bundle->mySnapshot, *uploaded());
  EXPECT_EQ(bundle->partnerSnapshot, partner);
  EXPECT_EQ(bundle->pairedRoomCode, QStringLiteral("ABCD12"));
  // The resolved id has replaced the "device-a" that storeBundle wrote.
  EXPECT_EQ(bundle->deviceId, DeviceIdentityKeychain::resolvePersistentDeviceId(phone_));
  EXPECT_TRUE(bundle->isPartnerConnected);

  QStringList identifiers;
  for (const auto& request : phone_.notifications().addedRequests()) identifiers << request.identifier;
  ASSERT_EQ(identifiers.size(), 2);
  // The "[water]" at the start of the note selects this kind of identifier. Only its beginning is
  // compared, as more follows the last dot. The hug comes before the stress alert.
  EXPECT_TRUE(identifiers[0].startsWith(QStringLiteral("duovella.care.water.")));
  EXPECT_EQ(identifiers[1], QStringLiteral("duovella.alert.stress"));

  // The dashboard's next poll finds the note already announced.
  EXPECT_FALSE(CoupleProfileStore(phone_).consumeUnseenHug(partner));
  // The second pass gets the same partner row at the same clock time, so the hug is already known
  // and the alert's cooling-down time can't have run out.
  backend_->clearCalls();
  runPass();
  EXPECT_EQ(phone_.notifications().addedRequests().size(), 2) << "no second announcement, alert cooling down";
}

// The backend is asked once, without a second try. Even the own row with its fresh values isn't
// kept, so the stored bundle stays equal to the one from before.
TEST_F(BackgroundSyncTest, ABackendFailureWritesNothing) {
  storeBundle(QStringLiteral("ABCD12"));
  const auto before = SharedSnapshotStore::loadBundle(phone_);
  backend_->setDefaultSyncResult(CoupleSyncError::networkFailure(QStringLiteral("offline")));
  runPass();
  EXPECT_EQ(backend_->callCount(Operation::syncMember), 1);
  EXPECT_EQ(SharedSnapshotStore::loadBundle(phone_), before);
  EXPECT_TRUE(phone_.notifications().addedRequests().isEmpty());
}

// The second call must not reach the scheduler at all: the list counts attempts, and it holds just
// one.
TEST_F(BackgroundSyncTest, RegistersTheRefreshHandlerOnce) {
  Coordinator::registerIfNeeded(*services_);
  Coordinator::registerIfNeeded(*services_);
  EXPECT_EQ(phone_.backgroundTasks().registrationAttempts(),
            QStringList{QStringLiteral("com.ruvo.duovella.app.refresh")});
}

TEST_F(BackgroundSyncTest, ARefreshRunSchedulesTheNextFirstAndCompletesAfterThePass) {
  storeBundle(QStringLiteral("ABCD12"));
  backend_->setHolding(true);
  Coordinator::registerIfNeeded(*services_);
  const auto task = phone_.backgroundTasks().launch(Coordinator::kRefreshTaskIdentifier);
  ASSERT_TRUE(task);
  // Checked right after the launch, before any events are pumped: the next run is requested before
  // the pass begins, so a pass that hangs or is cut off can't break the chain.
  EXPECT_EQ(phone_.backgroundTasks().submittedRequests().size(), 1);
  ASSERT_TRUE(pumpUntil([&] { return backend_->waitingCount() == 1; }));
  // The upload is held in the backend, and as long as it waits the task must not be reported as
  // complete.
  EXPECT_FALSE(task->completion());

  backend_->setDefaultSyncResult(CoupleSyncError::serverMessage(QStringLiteral("boom")));
  backend_->releaseAll();
  ASSERT_TRUE(pumpUntil([&] { return task->completion().has_value(); }));
  EXPECT_EQ(task->completion(), true) << "a failed pass still ends the run successfully";
}

TEST_F(BackgroundSyncTest, AnExpiringRunCancelsThePassAndFails) {
  storeBundle(QStringLiteral("ABCD12"));
  backend_->setHolding(true);
  // The held reply brings a partner row, which a pass that wasn't cancelled would store. Without
  // it the unchanged bundle would prove nothing.
  backend_->setDefaultSyncResult(RoomSyncResult{std::nullopt, partnerRow(now())});
  const auto before = SharedSnapshotStore::loadBundle(phone_);
  Coordinator::registerIfNeeded(*services_);
  const auto task = phone_.backgroundTasks().launch(Coordinator::kRefreshTaskIdentifier);
  ASSERT_TRUE(pumpUntil([&] { return backend_->waitingCount() == 1; }));

  // The order matters: the run expires while the upload is still waiting, and only then is the
  // reply let through, so it reaches a pass that was already cancelled.
  task->expire();
  backend_->releaseAll();
  ASSERT_TRUE(pumpUntil([&] { return task->completion().has_value(); }));
  EXPECT_EQ(task->completion(), false);
  EXPECT_EQ(SharedSnapshotStore::loadBundle(phone_), before) << "the cancelled pass stores nothing";
  EXPECT_EQ(phone_.backgroundTasks().submittedRequests().size(), 1) << "the next run is already requested";
}

// The fake backend of the test before had to be released for the run to end. Here the real client
// talks to a server that takes the request and never answers, so the task can complete only if the
// call itself is broken off.
TEST_F(BackgroundSyncTest, ExpirationAbortsTheBackendCallInsteadOfWaitingForIt) {
  storeBundle(QStringLiteral("ABCD12"));
  LoopbackHttpServer backendServer;
  backendServer.setScript(LoopbackHttpServer::silent());
  // Replaces the fixture's factory before the launch, as the pass asks for its client while it
  // runs. The lambda refers to the local server, so no pass may start after this test has ended.
  services_->setCoupleSyncBackendFactory([&]() -> std::shared_ptr<CoupleSyncBackend> {
    return std::make_shared<SupabaseRESTBackend>(phone_.platform(), backendServer.url(QStringLiteral("/")),
                                                 QStringLiteral("key"));
  });
  Coordinator::registerIfNeeded(*services_);
  const auto task = phone_.backgroundTasks().launch(Coordinator::kRefreshTaskIdentifier);
  ASSERT_TRUE(pumpUntil([&] { return backendServer.requests().size() == 1; }));
  EXPECT_FALSE(task->completion());

  task->expire();
  ASSERT_TRUE(pumpUntil([&] { return task->completion().has_value(); }));
  EXPECT_EQ(task->completion(), false);
}

// One partner row for room ABCD12 as the server would send it. 1e308 is still a finite double and
// valid JSON, so it gets through parsing and only a limit on the value can stop it.
QByteArray partnerRowsWithName(const QString& name) {
  return testing::rowsBody(
      {testing::memberRow("partner-device", {{"room_code", "ABCD12"}, {"display_name", name}, {"hrv_ms", 1e308}})});
}

TEST_F(BackgroundSyncTest, ThroughTheRealClientAPartnerBeyondTheLimitsIsStoredCutOrNotAtAll) {
  storeBundle(QStringLiteral("ABCD12"));
  LoopbackHttpServer backendServer;
  services_->setCoupleSyncBackendFactory([&]() -> std::shared_ptr<CoupleSyncBackend> {
    return std::make_shared<SupabaseRESTBackend>(phone_.platform(), backendServer.url(QStringLiteral("/")),
                                                 QStringLiteral("key"));
  });

  // Within the reply limit: stored with the name cut to a hundred characters and the number clamped.
  backendServer.setScript(LoopbackHttpServer::respond(200, partnerRowsWithName(QString(200 * 1024, u'M'))));
  runPass();
  const auto stored = SharedSnapshotStore::loadBundle(phone_);
  ASSERT_TRUE(stored && stored->isPartnerConnected);
  // 200 × 1024 = 204800 letters went in and 100 are kept; the variability comes out at its upper
  // limit of 1000.
  EXPECT_EQ(stored->partnerSnapshot.displayName, QString(100, u'M'));
  EXPECT_EQ(stored->partnerSnapshot.hrvMilliseconds, 1000);
  const QByteArray storedBytes = *phone_.preferences().data(SharedSnapshotStore::kBundleKey);
  // A small bundle shows that the long name wasn't kept anywhere else in it either.
  EXPECT_LT(storedBytes.size(), 4096);

  // A ten-megabyte name makes the reply too long to be read: nothing is stored.
  backendServer.setScript(LoopbackHttpServer::respond(200, partnerRowsWithName(QString(10 << 20, u'N'))));
  runPass();
  // Two requests mean the second pass did ask, so the unchanged bytes come from the reply being
  // turned down and not from a pass that never ran. Its name is made of N instead of M, so any
  // part of it that was stored would show.
  EXPECT_EQ(backendServer.requests().size(), 2);
  EXPECT_EQ(*phone_.preferences().data(SharedSnapshotStore::kBundleKey), storedBytes);
}

// The handler accepts only a refresh task. It fails another kind straight away, which is why
// nothing is pumped here, and doesn't ask for a next run either.
TEST_F(BackgroundSyncTest, ATaskOfAnotherKindFailsAtOnce) {
  storeBundle(QStringLiteral("ABCD12"));
  Coordinator::registerIfNeeded(*services_);
  const auto task = phone_.backgroundTasks().launchOtherKind(Coordinator::kRefreshTaskIdentifier);
  ASSERT_TRUE(task);
  EXPECT_EQ(task->completion(), false);
  EXPECT_TRUE(backend_->calls().isEmpty());
  EXPECT_TRUE(phone_.backgroundTasks().submittedRequests().isEmpty());
}

TEST_F(BackgroundSyncTest, ARunAfterTheServicesAreGoneFails) {
  Coordinator::registerIfNeeded(*services_);
  // The handler stays registered with the phone's scheduler after the services are destroyed, so
  // it has to notice that they are gone instead of using them.
  services_.reset();
  const auto task = phone_.backgroundTasks().launch(Coordinator::kRefreshTaskIdentifier);
  ASSERT_TRUE(task);
  EXPECT_EQ(task->completion(), false);
}

TEST_F(BackgroundSyncTest, ScheduleNextRefreshAsksForTwentyMinutesLaterEveryTime) {
  // Requests are still recorded when the scheduler turns them down. A failed one must neither stop
  // the next call nor be remembered as pending.
  phone_.backgroundTasks().setSubmissionsFail(true);
  Coordinator::scheduleNextRefresh(*services_);
  phone_.clock().advance(5);
  Coordinator::scheduleNextRefresh(*services_);
  const auto requests = phone_.backgroundTasks().submittedRequests();
  ASSERT_EQ(requests.size(), 2);
  // Counted from the second call, five seconds after the first: 1205 seconds after the start, not
  // 1200.
  EXPECT_EQ(requests[1].earliestBeginDate, now().addingSeconds(1200));
}

TEST_F(BackgroundSyncTest, HealthChangesStartAPassWhenLiveDataWasChosen) {
  storeBundle(QStringLiteral("ABCD12"));
  phone_.preferences().setBoolean(CoupleProfileStore::kPreferLiveHealthKitKey, true);
  // The observers are given the sync action before any health update arrives; the assertion below
  // makes sure they really started, or the rest would wait for nothing.
  services_->health().registerLaunchObserversIfAuthorized(Coordinator::silentSyncAction(*services_));
  ASSERT_TRUE(services_->health().hasStartedBackgroundObservers());

  // Returns how many observers were told; with none the wait below could not succeed.
  ASSERT_GT(phone_.health().deliverUpdate(HealthStore::DataType::HeartRate), 0);
  ASSERT_TRUE(pumpUntil([&] { return phone_.health().completedUpdates() == 1; }));
  // The update has been reported as completed by now, and the upload must already have been made.
  EXPECT_EQ(backend_->callCount(Operation::syncMember), 1);
}

// Runs the coordinator on the in-process scheduler instead of the fake one. The platform is a copy
// with two pointers replaced; scheduler and lifecycle are declared before the services and so
// outlive them.
TEST(BackgroundSyncInProcessTest, RunsWhileInTheBackgroundAndKeepsTheNextRunPending) {
  FakePlatform phone;
  AppLifecycle lifecycle(ApplicationState::active);
  InProcessBackgroundTaskScheduler scheduler(phone.clock(), lifecycle);
  Platform platform = phone.platform();
  platform.backgroundTasks = &scheduler;
  platform.lifecycle = &lifecycle;
  auto backend = std::make_shared<FakeCoupleSyncBackend>();
  // Nothing listens on the refused port, so a forecast request would fail at once instead of
  // leaving the machine.
  AppServices services(platform, QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::refusedPort()));
  services.setCoupleSyncBackendFactory([backend]() -> std::shared_ptr<CoupleSyncBackend> { return backend; });
  ASSERT_TRUE(SharedSnapshotStore::saveBundle(phone, storedMe(phone.clock().now()), partnerRow(phone.clock().now()),
                                              QStringLiteral("ABCD12"), QStringLiteral("device-a"), true));
  QList<bool> completions;
  QObject::connect(&scheduler, &InProcessBackgroundTaskScheduler::taskCompleted,
                   [&](const QString&, bool success) { completions << success; });

  BackgroundSyncCoordinator::registerIfNeeded(services);
  // The app starts as active and goes to the background before the clock moves, as the runs are
  // expected there.
  lifecycle.setApplicationState(ApplicationState::background);
  BackgroundSyncCoordinator::scheduleNextRefresh(services);
  // One second short of the twenty minutes nothing may run; the next second makes it due.
  phone.clock().advance(1199);
  EXPECT_EQ(backend->callCount(Operation::syncMember), 0);
  phone.clock().advance(1);
  ASSERT_TRUE(pumpUntil([&] { return completions.size() == 1; }));
  EXPECT_EQ(completions, QList<bool>{true});
  EXPECT_EQ(backend->callCount(Operation::syncMember), 1);
  // The first run has asked for its successor, without a further call from the test.
  EXPECT_TRUE(scheduler.hasPendingRequest(BackgroundSyncCoordinator::kRefreshTaskIdentifier));

  // The second run is due 1200 seconds after the first, at 2400 in all, which shows that the chain
  // keeps itself going.
  phone.clock().advance(1200);
  ASSERT_TRUE(pumpUntil([&] { return completions.size() == 2; }));
  EXPECT_EQ(backend->callCount(Operation::syncMember), 2);
}

}  // namespace
}  // namespace duovella
