/*
 * Exercises the refresh paths of the dashboard view model (health readings, own-city weather,
 * partner weather) against a simulated phone, a loopback forecast server and a scripted sync
 * backend. A test first stages samples, permissions, preferences and the forecast script, then
 * calls start(), which builds the services and the model on top of them. Refreshes are coroutines
 * driven by run(), which runs due work but leaves the manual clock alone; time passes only through
 * advance(). Results are read back from the snapshot, the banner, the partner state and the counts
 * of forecast requests and backend calls.
 */
#include "ViewModelTestSupport.h"
#include "model/StressCalculator.h"
#include "platform/HealthStore.h"
#include "services/HealthKitService.h"

namespace duovella::testing {
namespace {

using DataType = HealthStore::DataType;

const QString kLiveText = QStringLiteral("已开启真实健康与电量自动同步");
const QString kNoDataText = QStringLiteral("已连接 Apple 健康（佩戴手表后睡眠与压力将自动出现）");

// The default code 3 and the daylight flag are the same values that city() puts into a snapshot
// with a temperature.
QByteArray forecastBody(double temperature, int code = 3) {
  return QStringLiteral(R"({"current":{"temperature_2m":%1,"weather_code":%2,"is_day":1}})")
      .arg(temperature)
      .arg(code)
      .toUtf8();
}

class DashboardRefresh : public ViewModelFixture {
 protected:
  // The sample spans 15 to 10 minutes before the current manual clock, so it already lies in the
  // past when the refresh reads it.
  void addQuantity(DataType type, double value) {
    phone.health().addQuantitySample(type, now().addingSeconds(-900), now().addingSeconds(-600), value);
  }
  void allowLocationAt(double latitude, double longitude) {
    phone.location().initialStatus = LocationAuthorizationStatus::authorizedWhenInUse;
    phone.location().initialLocation = Location{latitude, longitude, 50, now()};
  }
  int forecastRequests() const { return int(forecast.requests().size()); }
  // Without a temperature the weather code is absent too, as in a row whose weather was never
  // fetched. The coordinates are fixed whatever the name, so a test that needs another place must
  // change them itself.
  static CityWeatherSnapshot city(const QString& name, std::optional<double> temperature = std::nullopt) {
    return CityWeatherSnapshot{.cityName = name,
                               .latitude = 30.29,
                               .longitude = 120.16,
                               .temperatureCelsius = temperature,
                               .weatherCode = temperature ? std::optional<qint64>(3) : std::nullopt,
                               .isDay = true};
  }
};

// ---------------------------------------------------------------------------------------------
// Health

TEST_F(DashboardRefresh, VisibleHealthRefreshBuildsTheSnapshotAndStartsTheObservers) {
  addQuantity(DataType::HeartRateVariabilitySDNN, 40);
  addQuantity(DataType::RestingHeartRate, 60);
  addQuantity(DataType::HeartRate, 72);
  start();
  std::vector<bool> busy;
  // Connected after start(), so changes during start-up are not recorded. Keeping each value shows
  // that the flag rose once and fell once, which a check of the final state could not.
  QObject::connect(model.get(), &DashboardViewModel::isSyncingChanged, model.get(),
                   [&] { busy.push_back(model->isSyncing()); });

  run(model->connectAndRefreshHealthKit(false));

  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  EXPECT_EQ(model->statusBannerMessage(), kLiveText);
  const VitalSnapshot& me = model->mySnapshot();
  // The expected score comes from the calculator itself, so this checks that 40 and 60 reach it in
  // the right roles, not the formula.
  EXPECT_EQ(me.stressScore, StressCalculator::calculateScore(40, 60));
  EXPECT_EQ(me.hrvMilliseconds, 40);
  EXPECT_EQ(me.heartRateBPM, 72);
  EXPECT_EQ(me.restingHeartRateBPM, 60);
  EXPECT_EQ(me.stepGoal, 8000);
  EXPECT_EQ(me.updatedAt, now());
  EXPECT_TRUE(model->profileStore().preferLiveHealthKit());
  EXPECT_EQ(phone.preferences().boolean(CoupleProfileStore::kPreferLiveHealthKitKey), true);
  EXPECT_TRUE(model->healthService().hasStartedBackgroundObservers());
  EXPECT_TRUE(backend->calls().isEmpty()) << "not paired: no sync";
}

// An absent reading adds no sample at all, while 0 adds a sample whose value is zero; the table
// needs both.
struct ReadingCase {
  const char* name;
  std::optional<double> steps;
  std::optional<double> restingHeartRate;
  QString banner;
};

class HealthWithoutVariability : public DashboardRefresh, public ::testing::WithParamInterface<ReadingCase> {};

// No variability sample is added in any case, so the score must be 28 whatever else was read, even
// with a resting heart rate of 95.
TEST_P(HealthWithoutVariability, GivesStress28AndTheBannerOfWhatWasRead) {
  if (GetParam().steps) addQuantity(DataType::StepCount, *GetParam().steps);
  if (GetParam().restingHeartRate) addQuantity(DataType::RestingHeartRate, *GetParam().restingHeartRate);
  start();
  run(model->connectAndRefreshHealthKit(false));
  EXPECT_EQ(model->mySnapshot().stressScore, 28);
  EXPECT_EQ(model->statusBannerMessage(), GetParam().banner);
}

// 1200 steps count as live data. Zero steps give the same banner as no samples, and so does a
// resting heart rate on its own. The names must stay unique and alphanumeric, because GoogleTest
// builds the test names from them.
INSTANTIATE_TEST_SUITE_P(Readings, HealthWithoutVariability,
                         ::testing::Values(ReadingCase{"StepsOnly", 1200, std::nullopt, kLiveText},
                                           ReadingCase{"ZeroSteps", 0, std::nullopt, kNoDataText},
                                           ReadingCase{"NothingAtAll", std::nullopt, std::nullopt, kNoDataText},
                                           ReadingCase{"RestingHeartRateOnly", std::nullopt, 95, kNoDataText}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DashboardRefresh, AFailedHealthPermissionIsShownOnlyWhenVisible) {
  phone.health().setAuthorizationError(QStringLiteral("未授权"));
  start();
  const VitalSnapshot before = model->mySnapshot();

  // The silent attempt goes first: after a visible failure the banner would already be set and its
  // absence could not be checked.
  run(model->connectAndRefreshHealthKit(true));
  EXPECT_EQ(model->statusBannerMessage(), std::nullopt);
  EXPECT_FALSE(model->isSyncing());

  // Set again: the fake hands its stored error out only once.
  phone.health().setAuthorizationError(QStringLiteral("未授权"));
  run(model->connectAndRefreshHealthKit(false));
  EXPECT_EQ(model->statusBannerMessage(), QStringLiteral("无法读取 HealthKit：未授权"));
  EXPECT_FALSE(model->isSyncing());
  EXPECT_EQ(model->mySnapshot(), before);
  // A failed attempt must not switch the stored preference to live data.
  EXPECT_FALSE(model->profileStore().preferLiveHealthKit());
}

TEST_F(DashboardRefresh, HealthRefreshSyncsSilentlyOnlyInARealRoom) {
  start();
  run(model->bindToRoom(kRoom, true, true));
  // Binding makes backend calls of its own; dropping them lets the count below start at zero.
  backend->clearCalls();
  run(model->connectAndRefreshHealthKit(true));
  EXPECT_EQ(syncCalls(), 1);
  EXPECT_EQ(model->statusBannerMessage(), std::nullopt) << "a silent refresh writes no banner";

  // In the demo room the same refresh must make no backend call of any kind, not merely no sync.
  run(model->bindToRoom(QStringLiteral("NEVA99"), true, true));
  backend->clearCalls();
  run(model->connectAndRefreshHealthKit(true));
  EXPECT_TRUE(backend->calls().isEmpty());
}

TEST_F(DashboardRefresh, RefreshCurrentModeEndsWithAVisibleSync) {
  // The refresh may prompt for location; this user has said no before.
  phone.location().initialStatus = LocationAuthorizationStatus::denied;
  start();
  run(model->bindToRoom(kRoom, true, true));
  // Two results are queued because the health part already syncs silently in a real room. That
  // sync takes the first one, so the network failure falls to the closing visible sync, which has
  // to report it.
  backend->enqueueSyncResult(alone());
  backend->enqueueSyncResult(networkDown());
  run(model->refreshCurrentMode());
  EXPECT_EQ(model->cloudErrorMessage(), QStringLiteral("云端连接暂时波动：似乎已断开与互联网的连接。"));
  EXPECT_FALSE(model->isCloudWorking());
  EXPECT_FALSE(model->isSyncing());
}

// ---------------------------------------------------------------------------------------------
// Own-city weather

TEST_F(DashboardRefresh, OnlyANewOwnWeatherTouchesTheTimeAndSyncs) {
  allowLocationAt(30.2849, 120.1551);
  forecast.setScript(LoopbackHttpServer::respond(200, forecastBody(20)));
  start();
  run(model->bindToRoom(kRoom, true, true));
  EXPECT_EQ(model->locationAuthStatus(), LocationAuthorizationStatus::authorizedWhenInUse);

  run(model->refreshDualCityWeather(true, false));
  ASSERT_TRUE(model->mySnapshot().cityWeather);
  EXPECT_EQ(model->mySnapshot().cityWeather->temperatureCelsius, 20);
  EXPECT_EQ(model->profileStore().myCityWeather(), model->mySnapshot().cityWeather);

  // The clock must move here: otherwise a wrongly rewritten time would equal the old one and go
  // unnoticed. The second answer is again 20, so time and sync count stay put; the later 23.5
  // stamps the new now() and causes one sync.
  advance(1);
  backend->clearCalls();
  const Instant stamped = model->mySnapshot().updatedAt;
  run(model->refreshDualCityWeather(true, false));
  EXPECT_EQ(model->mySnapshot().updatedAt, stamped);
  EXPECT_EQ(syncCalls(), 0);

  forecast.setScript(LoopbackHttpServer::respond(200, forecastBody(23.5)));
  run(model->refreshDualCityWeather(true, false));
  EXPECT_EQ(model->mySnapshot().cityWeather->temperatureCelsius, 23.5);
  EXPECT_EQ(model->mySnapshot().updatedAt, now());
  EXPECT_EQ(syncCalls(), 1);
}

TEST_F(DashboardRefresh, TheCachedCityIsRefetchedOnlyWithLocationPermission) {
  for (const auto status : {LocationAuthorizationStatus::denied, LocationAuthorizationStatus::authorizedWhenInUse}) {
    const bool allowed = status == LocationAuthorizationStatus::authorizedWhenInUse;
    SCOPED_TRACE(allowed ? "allowed, no fix" : "denied");
    // The model goes first because it was built on a reference to the services. start() replaces
    // the services before the model, so without these resets the old model would briefly outlive
    // what it refers to.
    model.reset();
    services.reset();
    phone.location().initialStatus = status;
    phone.location().initialLocation.reset();
    // Stored before start() so that the new model comes up with a cached city at 9 degrees.
    phone.preferences().setData(CoupleProfileStore::kMyCityWeatherKey, *city(QStringLiteral("杭州"), 9).encode());
    forecast.setScript(LoopbackHttpServer::respond(200, forecastBody(14)));
    start();
    // The start-up refresh waits for the same missing fix.
    advance(5);
    // When allowed, start-up makes a forecast request of its own. Waiting for it keeps it out of
    // the difference measured below; when denied, the condition holds at once.
    pumpUntil([&] { return forecastRequests() >= (allowed ? 1 : 0); }, 500);
    const int before = forecastRequests();

    // Started by hand because run() never advances the clock, and with permission this refresh
    // waits for a position until time passes. The task and the flag are parameters, so they live
    // in the coroutine frame after the temporary lambda is gone.
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<void> inner, std::shared_ptr<bool> flag) -> QCoro::Task<void> {
      co_await std::move(inner);
      *flag = true;
    }(model->refreshDualCityWeather(true, false), done);
    // Lets the refresh reach its wait before the clock moves.
    settle();
    advance(5);  // the single fix never comes
    ASSERT_TRUE(finishes([&] { return *done; }));

    // Denied: no request, and the cached 9 stays. Allowed without a position: one request for the
    // cached city, and 14 replaces 9.
    EXPECT_EQ(forecastRequests() - before, allowed ? 1 : 0);
    EXPECT_EQ(model->mySnapshot().cityWeather->temperatureCelsius, allowed ? 14 : 9);
  }
}

TEST_F(DashboardRefresh, TheDemoRoomShowsTheDemoPartnerWithLiveWeather) {
  // Both 3.5 and code 71 are checked below, which ties the demo partner's weather to this answer.
  forecast.setScript(LoopbackHttpServer::respond(200, forecastBody(3.5, 71)));
  start();
  run(model->bindToRoom(QStringLiteral("NEVA99"), true, true));
  run(model->refreshDualCityWeather(true, false));
  ASSERT_TRUE(model->partnerCloudState().isConnected());
  EXPECT_EQ(model->partnerCloudState().roomCode(), QStringLiteral("NEVA99"));
  const VitalSnapshot& demo = *model->partnerCloudState().partner();
  EXPECT_EQ(demo.id, QStringLiteral("nra"));
  EXPECT_EQ(demo.cityWeather->cityName, QStringLiteral("杭州"));
  EXPECT_EQ(demo.cityWeather->temperatureCelsius, 3.5);
  EXPECT_EQ(demo.cityWeather->weatherCode, 71);
}

// ---------------------------------------------------------------------------------------------
// Partner weather from room results

class PartnerWeather : public DashboardRefresh {
 protected:
  void SetUp() override {
    forecast.setScript(LoopbackHttpServer::respond(200, forecastBody(18)));
    start();
    run(model->bindToRoom(kRoom, true, true));
  }
  // The row is stamped with the current clock, so one built after advance() is newer than the
  // last.
  VitalSnapshot partnerIn(const CityWeatherSnapshot& weather) {
    VitalSnapshot p = partner();
    p.cityWeather = weather;
    return p;
  }
  // Returns when the sync is done, not when the weather fetch it may set off has answered; tests
  // wait for that separately.
  void deliver(const VitalSnapshot& p) {
    backend->enqueueSyncResult(withPartner(p));
    run(model->syncWithCloudNow(true));
  }
  // Whether the forecast server sees `count` requests; gives up soon when no more come.
  bool forecastRequestsReach(int count) {
    return pumpUntil([&] { return forecastRequests() >= count; }, 500);
  }
  // Dereferences both the partner and its weather, so call it only while a partner with weather is
  // connected.
  std::optional<double> partnerTemperature() const {
    return model->partnerCloudState().partner()->cityWeather->temperatureCelsius;
  }
};

TEST_F(PartnerWeather, IsFetchedAtOnceForANewKeyAndAgainOnlyAfterMoreThan600Seconds) {
  // The row has no temperature, so the 18 awaited below can come only from the forecast server.
  deliver(partnerIn(city(QStringLiteral("杭州"))));
  ASSERT_TRUE(forecastRequestsReach(1));
  ASSERT_TRUE(pumpUntil([&] { return partnerTemperature() == 18.0; }));
  EXPECT_TRUE(forecast.requests()[0].target.contains("latitude=30.29&longitude=120.16"));

  // The limit is exclusive: exactly 600 seconds after the first fetch nothing is requested, and
  // one second later, at 601, the second request goes out.
  advance(600);
  deliver(partnerIn(city(QStringLiteral("杭州"), 18)));
  EXPECT_FALSE(forecastRequestsReach(2));

  advance(1);
  deliver(partnerIn(city(QStringLiteral("杭州"), 18)));
  EXPECT_TRUE(forecastRequestsReach(2));

  // Another city at other coordinates is fetched at once, although no time has passed since the
  // last request.
  CityWeatherSnapshot moved = city(QStringLiteral("上海"));
  moved.latitude = 31.23;
  moved.longitude = 121.47;
  deliver(partnerIn(moved));
  EXPECT_TRUE(forecastRequestsReach(3));
  // The waits above accept a count or more, so this exact check is what catches a surplus request.
  EXPECT_EQ(forecastRequests(), 3);
}

TEST_F(DashboardRefresh, APartnerWeatherFetchThatAnswersAtOnceComesAfterTheNewRow) {
  // Without a usable forecast address the fetch hands the row's own weather straight back.
  services = std::make_unique<AppServices>(phone.platform(), QStringLiteral("no-forecast"));
  // Built by hand because start() would pass the address of the loopback server.
  model = std::make_unique<DashboardViewModel>(*services, backend);
  settle();
  run(model->bindToRoom(kRoom, true, true));
  VitalSnapshot first = partner();
  first.cityWeather = city(QStringLiteral("杭州"), 18);
  backend->setDefaultSyncResult(withPartner(first));
  run(model->syncWithCloudNow(true));
  ASSERT_EQ(model->partnerCloudState(), PartnerCloudState::connected(kRoom, first));

  VitalSnapshot moved = first;
  // The city name stays while latitude, temperature and time change. Comparing the whole state
  // below shows that the fetch's immediate answer was not merged into the previous row: 21
  // degrees, 30.31 and the later time must arrive together.
  moved.cityWeather = city(QStringLiteral("杭州"), 21);
  moved.cityWeather->latitude = 30.31;
  moved.updatedAt = first.updatedAt.addingSeconds(8);
  backend->enqueueSyncResult(withPartner(moved));
  run(model->syncWithCloudNow(true));
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::connected(kRoom, moved));
}

TEST_F(PartnerWeather, ARowWithoutTemperatureKeepsTheLastKnownOneForTheSameCity) {
  // The server never answers, so a temperature seen here can come only from a delivered row or
  // from what was kept of an earlier one.
  forecast.setScript(LoopbackHttpServer::silent());
  deliver(partnerIn(city(QStringLiteral("杭州"), 25)));
  deliver(partnerIn(city(QStringLiteral("杭州"))));
  EXPECT_EQ(partnerTemperature(), 25);

  // Name and latitude both differ, so the 25 degrees must not carry over to this city.
  CityWeatherSnapshot other = city(QStringLiteral("苏州"));
  other.latitude = 31.3;
  deliver(partnerIn(other));
  EXPECT_EQ(partnerTemperature(), std::nullopt) << "shown without temperature until the fetch returns";
}

TEST_F(PartnerWeather, AFetchThatReturnsAfterTheUnpairIsDropped) {
  // Takes the request but writes nothing, leaving the socket open so that the test decides when
  // the answer goes out.
  forecast.setScript([](QTcpSocket&, const ReceivedRequest&) {});
  deliver(partnerIn(city(QStringLiteral("杭州"))));
  // The request must have arrived before the unpair; otherwise no fetch would be under way and the
  // test would prove nothing.
  ASSERT_TRUE(pumpUntil([&] { return forecastRequests() == 1 && forecast.lastSocket(); }));
  run(model->unpairAndDeleteCloudData());

  // QPointer turns null when the socket is destroyed, which is how the wait below notices the end
  // of the connection.
  QPointer<QTcpSocket> socket = forecast.lastSocket();
  LoopbackHttpServer::respond(200, forecastBody(30))(*socket, forecast.requests()[0]);
  pumpUntil([&] { return socket.isNull(); }, 2000);  // the answer has gone out and the server closed
  settle();
  // The late 30 degrees must not bring a partner back: the state stays the unpaired preview.
  EXPECT_EQ(model->partnerCloudState(), PartnerCloudState::unpairedPreview());
}

}  // namespace
}  // namespace duovella::testing
