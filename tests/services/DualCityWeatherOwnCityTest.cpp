/*
 * Follows the lookup of the user's own city through its stages: permission, a location fix, a
 * place name from the geocoder and finally the forecast. The tests play the device: start() begins
 * a fetch, manager() answers the prompt or delivers fixes, and finish() pumps the loop until the
 * result is in. The service makes its location manager on first use, so the initial status and
 * location must be scripted before that. The 5 second limit on waiting for a fix runs on the fake
 * clock. Further tests cover calls that overlap and a service destroyed at different stages.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUrlQuery>
#include <memory>

#include "platform/testing/FakePlatform.h"
#include "services/DualCityWeatherService.h"
#include "support/EventLoop.h"
#include "support/CapturedTask.h"
#include "support/LoopbackHttpServer.h"

namespace duovella {
namespace {

using testing::CapturedTask;
using testing::LoopbackHttpServer;
using testing::pumpUntil;
using Status = LocationAuthorizationStatus;
using Fetch = CapturedTask<MyCityWeatherResult>;

// An omitted part is a name the geocoder did not supply, which sends the service on to the next
// one in the order locality, sub-administrative area, administrative area.
Placemark namedPlace(std::optional<QString> locality, std::optional<QString> sub = std::nullopt,
                     std::optional<QString> admin = std::nullopt) {
  return Placemark{std::move(locality), std::move(sub), std::move(admin)};
}

class DualCityWeatherOwnCityTest : public ::testing::Test {
 protected:
  DualCityWeatherOwnCityTest() {
    forecast_.setScript(
        LoopbackHttpServer::respond(200, R"({"current":{"temperature_2m":21.4,"weather_code":3,"is_day":1}})"));
    phone_.geocoder().setAnswer(QList{namedPlace("杭州市", "西湖区", "浙江省")});
    // Permission is granted unless a test says otherwise. A test can still change this after the
    // service is built, as long as no fetch has created the manager yet.
    phone_.location().initialStatus = Status::authorizedWhenInUse;
    service_ = std::make_unique<DualCityWeatherService>(phone_.platform(), forecast_.url().toString());
  }

  // The age is measured on the fake clock and is therefore exact. A negative secondsAgo puts the
  // fix in the future, and a negative accuracy marks it as invalid.
  Location fixAgo(double latitude, double longitude, double accuracy, double secondsAgo) {
    return Location{latitude, longitude, accuracy, phone_.clock().now().addingSeconds(-secondsAgo)};
  }
  // The most recently made manager, so a test that builds a second service reaches that one's
  // manager. There is none before the first fetch has started.
  FakeLocationManager& manager() { return *phone_.location().last(); }
  // By the time this returns, the service has already asked for permission or started updates if
  // it needs to, so a test can script manager() right away. The pointer lets several fetches be in
  // flight together.
  std::unique_ptr<Fetch> start(bool allowPrompt) {
    return std::make_unique<Fetch>(service_->requestAuthorizationAndFetchMyCityWeather(allowPrompt));
  }
  // Waits for a result and checks that it came exactly once.
  const MyCityWeatherResult& finish(const Fetch& fetch) {
    EXPECT_TRUE(pumpUntil([&] { return fetch.done(); }));
    EXPECT_EQ(fetch.resultCount(), 1);
    // Static, so the reference returned after a timeout still refers to a living object.
    static const MyCityWeatherResult none;
    return fetch.done() ? fetch.result() : none;
  }

  // The result expected from the raw fix 30.2849, 120.1551: coordinates rounded to two decimals,
  // the name without its city suffix and the weather from the constructor's script.
  CityWeatherSnapshot hangzhou(double latitude = 30.28, double longitude = 120.16) {
    CityWeatherSnapshot snapshot;
    snapshot.cityName = QStringLiteral("杭州");
    snapshot.latitude = latitude;
    snapshot.longitude = longitude;
    snapshot.temperatureCelsius = 21.4;
    snapshot.weatherCode = 3;
    snapshot.isDay = true;
    return snapshot;
  }

  FakePlatform phone_;
  LoopbackHttpServer forecast_;
  // Declared last so that it is destroyed before the platform and server it uses.
  std::unique_ptr<DualCityWeatherService> service_;
};

TEST_F(DualCityWeatherOwnCityTest, PromptsLocatesNamesAndFetchesTheWeather) {
  phone_.location().initialStatus = Status::notDetermined;
  EXPECT_EQ(service_->locationManager(), nullptr);
  auto fetch = start(true);
  ASSERT_NE(service_->locationManager(), nullptr);
  EXPECT_EQ(manager().desiredAccuracy(), LocationManager::kAccuracyKilometer);
  EXPECT_EQ(manager().authorizationRequests(), 1);

  manager().answerAuthorization(Status::notDetermined);  // not an answer yet
  EXPECT_EQ(manager().startCalls(), 0);
  manager().answerAuthorization(Status::authorizedWhenInUse);
  EXPECT_TRUE(manager().isUpdating());
  manager().deliver({fixAgo(30.2849, 120.1551, 65, 0)});
  // The first valid fix ends the updates at once, before the name or the weather is looked up.
  EXPECT_FALSE(manager().isUpdating());

  const MyCityWeatherResult& result = finish(*fetch);
  EXPECT_EQ(result.status, Status::authorizedWhenInUse);
  EXPECT_EQ(result.weather, hangzhou());
  ASSERT_EQ(phone_.geocoder().lookups().size(), 1);
  // Rounding happens before the geocoder is asked, so the geocoder and the forecast server both
  // receive 30.28, 120.16 and not the precise fix.
  EXPECT_EQ(phone_.geocoder().lookups()[0].latitude, 30.28);
  EXPECT_EQ(phone_.geocoder().lookups()[0].longitude, 120.16);
  EXPECT_EQ(phone_.geocoder().lookups()[0].localeIdentifier, "zh_CN");
  ASSERT_EQ(forecast_.requests().size(), 1);
  const QUrlQuery query(QUrl(QString::fromUtf8(forecast_.requests()[0].target)));
  EXPECT_EQ(query.queryItemValue("latitude"), "30.28");
  EXPECT_EQ(query.queryItemValue("longitude"), "120.16");

  // The valid fix disarmed the 5 s guard.
  const int stops = manager().stopCalls();
  // Well past the 5 seconds. A guard still armed would stop the updates again and raise the count.
  phone_.clock().advance(10);
  EXPECT_EQ(manager().stopCalls(), stops);
}

TEST_F(DualCityWeatherOwnCityTest, WithoutPermissionNothingIsAskedOrLocated) {
  // Allowing the prompt makes no difference once the user has decided or the device forbids it:
  // denied and restricted come straight back. An undecided status is returned as it is when
  // prompting is not allowed.
  const std::tuple<Status, bool, Status> cases[] = {
      {Status::notDetermined, false, Status::notDetermined},
      {Status::denied, true, Status::denied},
      {Status::denied, false, Status::denied},
      {Status::restricted, true, Status::restricted},
  };
  for (const auto& [status, allowPrompt, expected] : cases) {
    phone_.location().initialStatus = status;
    // Each row needs its own service, because a manager takes its status from the factory when it
    // is made.
    DualCityWeatherService service(phone_.platform(), forecast_.url().toString());
    Fetch fetch(service.requestAuthorizationAndFetchMyCityWeather(allowPrompt));
    ASSERT_TRUE(pumpUntil([&] { return fetch.done(); }));
    EXPECT_EQ(fetch.result(), (MyCityWeatherResult{std::nullopt, expected})) << int(status) << allowPrompt;
    EXPECT_EQ(manager().authorizationRequests(), 0);
    EXPECT_EQ(manager().startCalls(), 0);
  }
  EXPECT_TRUE(phone_.geocoder().lookups().isEmpty());
  EXPECT_TRUE(forecast_.requests().isEmpty());
}

TEST_F(DualCityWeatherOwnCityTest, APromptAnsweredWithRefusalGivesNoWeather) {
  phone_.location().initialStatus = Status::notDetermined;
  auto fetch = start(true);
  manager().answerAuthorization(Status::denied);
  // The status reported is the one after the prompt, not the undecided one the fetch began with.
  EXPECT_EQ(finish(*fetch), (MyCityWeatherResult{std::nullopt, Status::denied}));
  EXPECT_EQ(manager().startCalls(), 0);
}

TEST_F(DualCityWeatherOwnCityTest, APromptAnsweredAtOnceIsNotMissed) {
  phone_.location().initialStatus = Status::notDetermined;
  // A fix 10 seconds old is reused, so the fetch can finish without updates being delivered.
  phone_.location().initialLocation = fixAgo(30.28, 120.16, 50, 10);
  service_->locationManager();
  auto* factory = &phone_.location();
  // The manager is made inside the call, so script it through the factory's next product.
  Platform platform = phone_.platform();
  // Wraps the fake factory to attach a handler to the manager before the service sees it. It is
  // declared ahead of the service, which uses it through a plain pointer.
  struct AnsweringFactory : LocationManagerFactory {
    FakeLocationManagerFactory* inner;
    std::unique_ptr<LocationManager> create() override {
      auto manager = inner->create();
      auto* fake = static_cast<FakeLocationManager*>(manager.get());
      // The answer arrives while the request call is still running. A service that began to listen
      // only after asking would miss it and wait forever.
      fake->onAuthorizationRequest = [fake] { fake->answerAuthorization(Status::authorizedAlways); };
      return manager;
    }
  } answering;
  answering.inner = factory;
  platform.location = &answering;
  DualCityWeatherService service(platform, forecast_.url().toString());
  Fetch fetch(service.requestAuthorizationAndFetchMyCityWeather(true));
  const MyCityWeatherResult& result = finish(fetch);
  EXPECT_EQ(result.status, Status::authorizedAlways);
  EXPECT_EQ(result.weather, hangzhou());
}

TEST_F(DualCityWeatherOwnCityTest, ReusesARecentValidLastLocation) {
  struct Case {
    const char* name;
    double accuracy;
    double secondsAgo;
    bool reused;
  };
  // The age counts in both directions and must stay under 1800 seconds: 1799 is reused, 1800 is
  // not, and a fix 1200 seconds in the future still is. The accuracy must not be negative, so 0
  // passes and -1 fails even when the fix is recent.
  const Case cases[] = {
      {"20 minutes old, 65 m", 65, 20 * 60, true},
      {"just under 30 minutes", 65, 1799, true},
      {"20 minutes in the future", 65, -20 * 60, true},
      {"31 minutes old", 65, 31 * 60, false},
      {"exactly 30 minutes", 65, 1800, false},
      {"31 minutes in the future", 65, -31 * 60, false},
      {"recent but invalid", -1, 10, false},
      {"zero accuracy counts as valid", 0, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lies far from the fix delivered below, so the coordinates of the result tell which of the
    // two was used: 31.2304, 121.4737 becomes 31.23, 121.47.
    phone_.location().initialLocation = fixAgo(31.2304, 121.4737, c.accuracy, c.secondsAgo);
    DualCityWeatherService service(phone_.platform(), forecast_.url().toString());
    Fetch fetch(service.requestAuthorizationAndFetchMyCityWeather(false));
    if (!c.reused) {
      ASSERT_TRUE(manager().isUpdating());
      manager().deliver({fixAgo(30.2849, 120.1551, 30, 0)});
    }
    ASSERT_TRUE(pumpUntil([&] { return fetch.done(); }));
    ASSERT_TRUE(fetch.result().weather.has_value());
    // Reusing the last location means the updates are never started, not merely that their fix is
    // ignored.
    EXPECT_EQ(manager().startCalls(), c.reused ? 0 : 1);
    EXPECT_EQ(fetch.result().weather->latitude, c.reused ? 31.23 : 30.28);
    EXPECT_EQ(fetch.result().weather->longitude, c.reused ? 121.47 : 120.16);
  }
}

TEST_F(DualCityWeatherOwnCityTest, AnInvalidFixThenSilenceAnswersAfterFiveSecondsWithTheLastKnown) {
  auto fetch = start(false);
  ASSERT_TRUE(manager().isUpdating());
  manager().deliver({});  // an empty list does nothing
  // A negative accuracy neither ends the wait nor stops the updates, yet the position is
  // remembered. When the 5 seconds are up it is accepted as the last known location, and the
  // result below is built from it.
  manager().deliver({fixAgo(30.2849, 120.1551, -1, 0)});
  EXPECT_TRUE(manager().isUpdating()) << "an invalid fix keeps the updates running";
  phone_.clock().advance(4.9);
  QCoreApplication::processEvents();
  EXPECT_FALSE(fetch->done());
  // Completes exactly 5 seconds. The guard runs inside this call, so the updates have stopped
  // before the loop is pumped again.
  phone_.clock().advance(0.1);
  EXPECT_FALSE(manager().isUpdating());
  const MyCityWeatherResult& result = finish(*fetch);
  EXPECT_EQ(result.weather, hangzhou());
}

TEST_F(DualCityWeatherOwnCityTest, NoFixAndNoLastLocationGiveNoWeatherAfterFiveSeconds) {
  auto fetch = start(false);
  phone_.clock().advance(5);
  // The status stays authorized, which lets a caller tell a missing fix from a refused permission.
  EXPECT_EQ(finish(*fetch), (MyCityWeatherResult{std::nullopt, Status::authorizedWhenInUse}));
  EXPECT_FALSE(manager().isUpdating());
  EXPECT_TRUE(phone_.geocoder().lookups().isEmpty());
}

TEST_F(DualCityWeatherOwnCityTest, ALocationErrorStopsAndGivesNoWeather) {
  phone_.location().initialLocation = fixAgo(30.28, 120.16, 50, 3600);  // too old to reuse
  auto fetch = start(false);
  manager().fail();
  EXPECT_FALSE(manager().isUpdating());
  // Unlike the timeout, an error does not fall back on the last known location, although an
  // hour-old one exists here.
  EXPECT_EQ(finish(*fetch), (MyCityWeatherResult{std::nullopt, Status::authorizedWhenInUse}));
  const int stops = manager().stopCalls();
  phone_.clock().advance(5);
  EXPECT_EQ(manager().stopCalls(), stops) << "the guard was disarmed";
}

TEST_F(DualCityWeatherOwnCityTest, AFixDeliveredInsideTheStartCallIsUsed) {
  Platform platform = phone_.platform();
  struct ImmediateFactory : LocationManagerFactory {
    std::unique_ptr<LocationManager> create() override {
      auto manager = std::make_unique<FakeLocationManager>(Status::authorizedWhenInUse);
      auto* fake = manager.get();
      // Delivers the fix before startUpdating() has returned. The service must already be waiting
      // when it makes that call, or this fix would be lost and the fetch would run into its 5
      // second limit.
      fake->onStartUpdating = [fake] { fake->deliver({Location{30.2849, 120.1551, 10, Instant()}}); };
      return manager;
    }
  } immediate;
  platform.location = &immediate;
  DualCityWeatherService service(platform, forecast_.url().toString());
  Fetch fetch(service.requestAuthorizationAndFetchMyCityWeather(false));
  EXPECT_EQ(finish(fetch).weather, hangzhou());
}

TEST_F(DualCityWeatherOwnCityTest, NamesTheCityFromTheFirstPlacemark) {
  struct Case {
    const char* name;
    // Two kinds of nothing: nullopt is a failed lookup, an empty list a lookup that found no
    // place. Both lead to the generic name.
    std::optional<QList<Placemark>> answer;
    QString city;
  };
  // The first name present is trimmed and then loses its city or special-region suffix, so a
  // trailing blank does not hide the suffix. A name of two characters keeps its ending, since 沙市
  // would otherwise shrink to a single character. Only the first placemark is considered.
  const Case cases[] = {
      {"city suffix dropped", QList{namedPlace("杭州市")}, "杭州"},
      {"special region", QList{namedPlace(std::nullopt, std::nullopt, "香港特别行政区")}, "香港"},
      {"another special region", QList{namedPlace("澳门特别行政区")}, "澳门"},
      {"two characters stay whole", QList{namedPlace("沙市")}, "沙市"},
      {"blanks trimmed", QList{namedPlace(" 北京 \n")}, "北京"},
      {"trimmed before the suffix", QList{namedPlace("\t上海市  ")}, "上海"},
      {"sub-administrative area next", QList{namedPlace(std::nullopt, "西湖区", "浙江省")}, "西湖区"},
      {"administrative area last", QList{namedPlace(std::nullopt, std::nullopt, "浙江省")}, "浙江省"},
      {"first placemark wins", QList{namedPlace("苏州市"), namedPlace("杭州市")}, "苏州"},
      {"no names", QList{namedPlace(std::nullopt)}, "当前城市"},
      {"no placemarks", QList<Placemark>{}, "当前城市"},
      {"lookup failed", std::nullopt, "当前城市"},
  };
  for (const Case& c : cases) {
    phone_.geocoder().setAnswer(c.answer);
    auto fetch = start(false);
    // The first row needs this fix. Later rows run on the same service, where it still counts as a
    // recent last location.
    manager().deliver({fixAgo(30.2849, 120.1551, 30, 0)});
    const MyCityWeatherResult& result = finish(*fetch);
    ASSERT_TRUE(result.weather.has_value()) << c.name;
    EXPECT_EQ(result.weather->cityName, c.city) << c.name;
    EXPECT_EQ(result.weather->temperatureCelsius, 21.4) << c.name << ": the forecast is fetched whatever the name";
  }
}

TEST_F(DualCityWeatherOwnCityTest, AFailedForecastStillGivesTheCity) {
  forecast_.setScript(LoopbackHttpServer::respond(503, "busy"));
  auto fetch = start(false);
  manager().deliver({fixAgo(30.2849, 120.1551, 30, 0)});
  // City and coordinates survive the failed forecast. Only temperature and code are absent, and
  // the day flag stays at day.
  CityWeatherSnapshot expected = hangzhou();
  expected.temperatureCelsius.reset();
  expected.weatherCode.reset();
  EXPECT_EQ(finish(*fetch).weather, expected);
}

TEST_F(DualCityWeatherOwnCityTest, CallsWithoutThePromptJoinTheFetchInFlight) {
  auto first = start(false);
  auto second = start(false);
  auto third = start(false);
  // One fix serves all three callers, and the counts below confirm that the location, name and
  // forecast steps each ran once.
  manager().deliver({fixAgo(30.2849, 120.1551, 30, 0)});
  EXPECT_EQ(finish(*first).weather, hangzhou());
  EXPECT_EQ(finish(*second), first->result());
  EXPECT_EQ(finish(*third), first->result());
  EXPECT_EQ(manager().startCalls(), 1);
  EXPECT_EQ(phone_.geocoder().lookups().size(), 1);
  EXPECT_EQ(forecast_.requests().size(), 1);

  // Once it is over, the next call starts afresh.
  auto later = start(false);
  // No fix is delivered for this call: the earlier one is recent enough to be reused. The name is
  // looked up again all the same, so finished results are not kept for later calls.
  EXPECT_EQ(finish(*later).weather, hangzhou());
  EXPECT_EQ(phone_.geocoder().lookups().size(), 2);
}

// A call that may prompt does not join a fetch that may not; it takes over instead. The overtaken
// fetch finishes before the later calls are made, so its end must not erase the record of the
// newer fetch, or those calls would start their own.
TEST_F(DualCityWeatherOwnCityTest, APromptingCallDuringAQuietFetchStartsItsOwn) {
  auto quiet = start(false);
  ASSERT_EQ(manager().startCalls(), 1);
  auto prompting = start(true);
  EXPECT_EQ(manager().startCalls(), 2);
  // The overtaken fetch's fix wait was answered with nothing.
  EXPECT_EQ(finish(*quiet), (MyCityWeatherResult{std::nullopt, Status::authorizedWhenInUse}));
  EXPECT_FALSE(prompting->done());

  // Both later kinds of call join the prompting fetch, which is still the one in flight.
  auto joinsQuietly = start(false);
  auto joinsPrompting = start(true);
  EXPECT_EQ(manager().startCalls(), 2);
  manager().deliver({fixAgo(30.2849, 120.1551, 30, 0)});
  EXPECT_EQ(finish(*prompting).weather, hangzhou());
  EXPECT_EQ(finish(*joinsQuietly), prompting->result());
  EXPECT_EQ(finish(*joinsPrompting), prompting->result());
  // The overtaken fetch ended without a position and so never asked for a forecast.
  EXPECT_EQ(forecast_.requests().size(), 1);
}

TEST_F(DualCityWeatherOwnCityTest, AQuietCallDuringAPromptJoinsIt) {
  phone_.location().initialStatus = Status::notDetermined;
  auto prompting = start(true);
  auto quiet = start(false);
  EXPECT_FALSE(quiet->done()) << "it waits for the prompt instead of answering 'not determined'";
  manager().answerAuthorization(Status::authorizedWhenInUse);
  manager().deliver({fixAgo(30.2849, 120.1551, 30, 0)});
  EXPECT_EQ(finish(*prompting).weather, hangzhou());
  EXPECT_EQ(finish(*quiet), prompting->result());
  // The joined call shares the open prompt, so the user is asked once.
  EXPECT_EQ(manager().authorizationRequests(), 1);
}

TEST_F(DualCityWeatherOwnCityTest, EveryWaitIsAnsweredWhenTheServiceGoesAway) {
  phone_.location().initialStatus = Status::notDetermined;
  auto prompting = start(true);
  auto joined = start(false);
  // Destroys the service while the prompt is unanswered. The fetch that opened it and the one that
  // joined it must both still complete, each without weather.
  service_.reset();
  EXPECT_TRUE(finish(*prompting).weather == std::nullopt);
  EXPECT_TRUE(finish(*joined).weather == std::nullopt);

  // The status set on the next line still applies, because this new service has not made its
  // manager yet.
  service_ = std::make_unique<DualCityWeatherService>(phone_.platform(), forecast_.url().toString());
  phone_.location().initialStatus = Status::authorizedWhenInUse;
  auto locating = start(false);
  // The second stage: updates are running and no fix has come, so the wait for a location is the
  // one that has to be answered.
  service_.reset();
  EXPECT_EQ(finish(*locating).weather, std::nullopt);
  phone_.clock().advance(10);  // the guard of a gone service never fires

  service_ = std::make_unique<DualCityWeatherService>(phone_.platform(), forecast_.url().toString());
  // Keeps geocoder answers back until release(), which allows the service to be destroyed in the
  // middle of the name lookup.
  phone_.geocoder().setHeld(true);
  auto naming = start(false);
  manager().deliver({fixAgo(30.2849, 120.1551, 30, 0)});
  ASSERT_TRUE(pumpUntil([&] { return phone_.geocoder().waiting() == 1; }));
  service_.reset();
  // The name now arrives for a service that no longer exists. It must not carry the fetch on to
  // the forecast, as the empty request list confirms.
  phone_.geocoder().release();
  EXPECT_EQ(finish(*naming).weather, std::nullopt);
  EXPECT_TRUE(forecast_.requests().isEmpty());
}

TEST(DualCityWeatherWithoutLocation, APlatformWithoutLocationIsRestricted) {
  FakePlatform phone;
  Platform platform = phone.platform();
  platform.location = nullptr;
  DualCityWeatherService service(platform, QStringLiteral("http://127.0.0.1:1"));
  CapturedTask<MyCityWeatherResult> fetch(service.requestAuthorizationAndFetchMyCityWeather(true));
  ASSERT_TRUE(pumpUntil([&] { return fetch.done(); }));
  // Without a location provider the answer is restricted even though prompting was allowed, and
  // the fetch ends before it needs the network address.
  EXPECT_EQ(fetch.result(), (MyCityWeatherResult{std::nullopt, Status::restricted}));
  EXPECT_EQ(service.locationManager(), nullptr);
}

}  // namespace
}  // namespace duovella
