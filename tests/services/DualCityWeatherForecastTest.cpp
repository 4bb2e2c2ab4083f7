/*
 * Runs the live weather lookup of DualCityWeatherService against a loopback HTTP server that plays
 * scripted answers. A test sets the script, passes in a cached snapshot and pumps the Qt loop
 * until the captured task is done. A good answer replaces temperature, weather code and day flag,
 * while a bad answer, a timeout or an unusable address or coordinate hands the input back
 * unchanged. Timeouts follow the fake clock, so they are reached by advancing it and not by
 * waiting. The final test feeds bodies straight to the decoder with no server involved.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUrlQuery>
#include <memory>

#include "platform/testing/FakePlatform.h"
#include "services/DualCityWeatherService.h"
#include "services/ForecastResponseDTO.h"
#include "support/CapturedTask.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"

namespace duovella {
namespace {

using testing::CapturedTask;
using testing::LoopbackHttpServer;
using testing::pumpUntil;

// Temperature 9, code 61 and night all differ from the fixture's scripted answer of 21.4, code 3
// and day, so a result shows whether it came from the server or from this input.
CityWeatherSnapshot cachedHangzhou() {
  CityWeatherSnapshot snapshot;
  snapshot.cityName = QStringLiteral("杭州");
  snapshot.latitude = 30.28;
  snapshot.longitude = 120.16;
  snapshot.temperatureCelsius = 9.0;
  snapshot.weatherCode = 61;
  snapshot.isDay = false;
  return snapshot;
}

// Builds an expected result: city and coordinates stay as cached, only the three weather fields
// change. A nullopt here means the old value was cleared, not kept.
CityWeatherSnapshot with(std::optional<double> temperature, std::optional<qint64> code, bool isDay) {
  CityWeatherSnapshot snapshot = cachedHangzhou();
  snapshot.temperatureCelsius = temperature;
  snapshot.weatherCode = code;
  snapshot.isDay = isDay;
  return snapshot;
}

class DualCityWeatherForecastTest : public ::testing::Test {
 protected:
  DualCityWeatherForecastTest() {
    // The default answer. A test that needs another one replaces the script before it starts its
    // fetch.
    forecast_.setScript(
        LoopbackHttpServer::respond(200, R"({"current":{"temperature_2m":21.4,"weather_code":3,"is_day":1}})"));
    service_ =
        std::make_unique<DualCityWeatherService>(phone_.platform(), forecast_.url(QStringLiteral("/")).toString());
  }

  // Runs one lookup to its end. After a timeout the failure is recorded and an empty snapshot
  // returned, so the caller's comparison fails too instead of reading a result that never came.
  // The count may then be 0, hence the upper bound only.
  CityWeatherSnapshot fetch(const CityWeatherSnapshot& input) {
    CapturedTask<CityWeatherSnapshot> task(service_->fetchLiveWeather(input));
    EXPECT_TRUE(pumpUntil([&] { return task.done(); }));
    EXPECT_LE(task.resultCount(), 1);
    return task.done() ? task.result() : CityWeatherSnapshot{};
  }

  FakePlatform phone_;
  LoopbackHttpServer forecast_;
  // Declared last and so destroyed first, while the platform and the server it works with still
  // exist.
  std::unique_ptr<DualCityWeatherService> service_;
};

TEST_F(DualCityWeatherForecastTest, AsksForTheCurrentConditionsAtTwoDecimals) {
  CityWeatherSnapshot input = cachedHangzhou();
  input.latitude = 30.2849;
  input.longitude = -120.1551;
  // The returned weather is ignored; this test looks only at the request the server recorded.
  fetch(input);
  ASSERT_EQ(forecast_.requests().size(), 1);
  const auto& request = forecast_.requests()[0];
  EXPECT_EQ(request.method, "GET");
  const QUrl target(QString::fromUtf8(request.target));
  EXPECT_EQ(target.path(), QStringLiteral("/v1/forecast"));
  // The list comparison fixes the order of the parameters as well as their values. The coordinates
  // are rounded, not cut: 30.2849 becomes 30.28 and -120.1551 becomes -120.16.
  const QList<std::pair<QString, QString>> expected = {{"latitude", "30.28"},
                                                       {"longitude", "-120.16"},
                                                       {"current", "temperature_2m,weather_code,is_day"},
                                                       {"timezone", "auto"}};
  EXPECT_EQ(QUrlQuery(target).queryItems(QUrl::FullyDecoded), expected);
}

TEST_F(DualCityWeatherForecastTest, KeepsABasePathOfTheSetting) {
  DualCityWeatherService service(phone_.platform(), forecast_.url(QStringLiteral("/proxy/")).toString());
  CapturedTask<CityWeatherSnapshot> task(service.fetchLiveWeather(cachedHangzhou()));
  ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
  ASSERT_EQ(forecast_.requests().size(), 1);
  // The trailing slash of the base must not be doubled: "/proxy/" leads to "/proxy/v1/forecast".
  EXPECT_TRUE(forecast_.requests()[0].target.startsWith("/proxy/v1/forecast?"));
}

struct AnswerCase {
  const char* name;
  QByteArray body;
  CityWeatherSnapshot expected;
};

TEST_F(DualCityWeatherForecastTest, TakesTheCurrentBlockOfASuccessfulAnswer) {
  // Each row starts from the cached 9 degrees, code 61 and night. Absent or null values clear the
  // old ones, and only a day flag of 0 means night, so a missing flag turns the cached night into
  // day. The code may be written as 3.0 because its value is whole; 3.5 is rejected in the failure
  // table below.
  const AnswerCase cases[] = {
      {"full", R"({"current":{"temperature_2m":21.4,"weather_code":3,"is_day":1}})", with(21.4, 3, true)},
      {"night", R"({"current":{"temperature_2m":-2.5,"weather_code":0,"is_day":0}})", with(-2.5, 0, false)},
      {"no day flag is day", R"({"current":{"temperature_2m":5,"weather_code":71}})", with(5.0, 71, true)},
      {"other day values are day", R"({"current":{"is_day":2}})", with(std::nullopt, std::nullopt, true)},
      {"missing keys clear old values", R"({"current":{"weather_code":2,"is_day":1}})", with(std::nullopt, 2, true)},
      {"nulls are absent", R"({"current":{"temperature_2m":null,"weather_code":null,"is_day":null}})",
       with(std::nullopt, std::nullopt, true)},
      {"empty block", R"({"current":{}})", with(std::nullopt, std::nullopt, true)},
      {"whole-number code written as a double", R"({"current":{"weather_code":3.0}})", with(std::nullopt, 3, true)},
      {"unknown keys ignored", R"({"latitude":30.3,"current":{"time":"2024-05-01T08:00","temperature_2m":1}})",
       with(1.0, std::nullopt, true)},
  };
  for (const AnswerCase& c : cases) {
    forecast_.setScript(LoopbackHttpServer::respond(200, c.body));
    EXPECT_EQ(fetch(cachedHangzhou()), c.expected) << c.name;
  }
}

struct FailureCase {
  const char* name;
  LoopbackHttpServer::Script script;
};

TEST_F(DualCityWeatherForecastTest, AnyBadAnswerReturnsTheInputUnchanged) {
  // Valid JSON, so in the 404, 500 and redirect rows it is the status alone that must cause the
  // rejection.
  const QByteArray good = R"({"current":{"temperature_2m":21.4,"weather_code":3,"is_day":1}})";
  // The block after the padding is well formed, so it is the size of just over 2 MiB, not the
  // content, that makes this answer fail.
  const QByteArray huge =
      R"({"padding":")" + QByteArray(2 * 1024 * 1024, 'x') + R"(","current":{"temperature_2m":21.4}})";
  const FailureCase cases[] = {
      {"not found", LoopbackHttpServer::respond(404, good)},
      {"server error", LoopbackHttpServer::respond(500, good)},
      {"redirect", LoopbackHttpServer::respond(302, good, "application/json", {{"Location", "http://127.0.0.1:1/"}})},
      {"no current", LoopbackHttpServer::respond(200, R"({"hourly":{}})")},
      {"current null", LoopbackHttpServer::respond(200, R"({"current":null})")},
      {"current an array", LoopbackHttpServer::respond(200, R"({"current":[21.4]})")},
      {"temperature a string", LoopbackHttpServer::respond(200, R"({"current":{"temperature_2m":"21.4"}})")},
      {"fractional code", LoopbackHttpServer::respond(200, R"({"current":{"weather_code":3.5}})")},
      {"code out of range", LoopbackHttpServer::respond(200, R"({"current":{"weather_code":1e300}})")},
      {"day flag a boolean", LoopbackHttpServer::respond(200, R"({"current":{"is_day":true}})")},
      {"malformed", LoopbackHttpServer::respond(200, R"({"current":{"temperature_2m":21.4)")},
      {"top-level array", LoopbackHttpServer::respond(200, R"([{"current":{}}])")},
      {"empty body", LoopbackHttpServer::respond(200, "")},
      {"html", LoopbackHttpServer::respond(200, "<html>oops</html>", "text/html")},
      {"huge body", LoopbackHttpServer::respond(200, huge)},
      {"cut off", LoopbackHttpServer::cutOff(200, 400, R"({"current":{"temperature_2m":21.4)")},
  };
  for (const FailureCase& c : cases) {
    forecast_.setScript(c.script);
    // Comparing the whole snapshot also catches an answer that was applied in part. One badly
    // typed field discards the entire block: a code of 3.5 must leave the temperature at 9 and not
    // clear it.
    EXPECT_EQ(fetch(cachedHangzhou()), cachedHangzhou()) << c.name;
  }
}

TEST_F(DualCityWeatherForecastTest, ASilentServerTimesOutAfterEightSecondsOnTheClock) {
  forecast_.setScript(LoopbackHttpServer::silent());
  CapturedTask<CityWeatherSnapshot> task(service_->fetchLiveWeather(cachedHangzhou()));
  // The clock is moved only after the request has arrived, so the time passes while the service is
  // waiting for the answer.
  ASSERT_TRUE(pumpUntil([&] { return forecast_.requests().size() == 1; }));
  phone_.clock().advance(7.9);
  // Lets a timeout that fired too early deliver its result; without this turn of the loop the
  // check below could pass for the wrong reason. The next step brings the total to 8.1 seconds,
  // past the limit of 8.
  QCoreApplication::processEvents();
  EXPECT_FALSE(task.done());
  phone_.clock().advance(0.2);
  ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
  EXPECT_EQ(task.result(), cachedHangzhou());
  EXPECT_EQ(task.resultCount(), 1);
}

// Hands out real sessions and remembers the limits each was made with.
class RecordingHttpFactory : public HttpSessionFactory {
 public:
  explicit RecordingHttpFactory(HttpSessionFactory& inner) : inner_(inner) {}
  std::unique_ptr<HttpSession> create(const HttpSessionConfiguration& configuration) override {
    configurations.append(configuration);
    return inner_.create(configuration);
  }
  // Gains one entry per create() call, so its size is the number of sessions made.
  QList<HttpSessionConfiguration> configurations;

 private:
  // Not owned; the wrapped factory has to outlive this one.
  HttpSessionFactory& inner_;
};

TEST_F(DualCityWeatherForecastTest, UsesOneSessionWithEightAndTwelveSecondLimits) {
  RecordingHttpFactory http(phone_.http());
  // A copy with only the HTTP factory swapped, so the fixture's platform keeps its own. The
  // recorder is declared before the service and therefore outlives it.
  Platform platform = phone_.platform();
  platform.http = &http;
  DualCityWeatherService service(platform, forecast_.url().toString());
  for (int i = 0; i < 2; ++i) {
    CapturedTask<CityWeatherSnapshot> task(service.fetchLiveWeather(cachedHangzhou()));
    ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
  }
  // Two lookups ran one after the other, so a single entry proves that the second reused the
  // session of the first.
  ASSERT_EQ(http.configurations.size(), 1);
  EXPECT_EQ(http.configurations[0].idleTimeout, 8);
  EXPECT_EQ(http.configurations[0].resourceTimeout, 12);
  EXPECT_FALSE(http.configurations[0].followRedirects);
}

TEST_F(DualCityWeatherForecastTest, UnreachableOrUnusableServicesReturnTheInput) {
  const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::refusedPort());
  // The first base fails when connecting, the others because they give no usable HTTP address. The
  // caller cannot tell these apart: each ends with the input returned.
  for (const QString& base :
       {refused, QStringLiteral("ftp://127.0.0.1/"), QStringLiteral("::not a url::"), QString()}) {
    DualCityWeatherService service(phone_.platform(), base);
    CapturedTask<CityWeatherSnapshot> task(service.fetchLiveWeather(cachedHangzhou()));
    ASSERT_TRUE(pumpUntil([&] { return task.done(); })) << base.toStdString();
    EXPECT_EQ(task.result(), cachedHangzhou()) << base.toStdString();
  }

  CityWeatherSnapshot nowhere = cachedHangzhou();
  // NaN is unequal to itself, so this snapshot cannot be compared as a whole. The checks below
  // look at the latitude with isnan and at the untouched temperature instead.
  nowhere.latitude = qQNaN();
  CapturedTask<CityWeatherSnapshot> task(service_->fetchLiveWeather(nowhere));
  ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
  EXPECT_TRUE(std::isnan(task.result().latitude));
  EXPECT_EQ(task.result().temperatureCelsius, 9.0);

  Platform offline = phone_.platform();
  offline.http = nullptr;
  DualCityWeatherService withoutNetwork(offline, forecast_.url().toString());
  CapturedTask<CityWeatherSnapshot> offlineTask(withoutNetwork.fetchLiveWeather(cachedHangzhou()));
  ASSERT_TRUE(pumpUntil([&] { return offlineTask.done(); }));
  EXPECT_EQ(offlineTask.result(), cachedHangzhou());
  // Both the NaN lookup and the service without HTTP were pointed at the working server, so a
  // count of zero shows that neither sent anything.
  EXPECT_EQ(forecast_.requests().size(), 0);
}

TEST_F(DualCityWeatherForecastTest, CoordinatesThatAreNotOnEarthAreNotLookedUp) {
  // The bounds are inclusive: latitude from -90 to 90 and longitude from -180 to 180. So 90, 180
  // is asked for, while 90.5 and -90.01 are not.
  struct Case {
    double latitude;
    double longitude;
    bool asked;
  };
  // 1e308 is the 309-digit latitude a partner's token can carry.
  const Case cases[] = {{1e308, 120.16, false}, {30.28, -1e308, false}, {90.5, 0, false},  {0, 180.5, false},
                        {-90.01, 0, false},     {90, 180, true},        {-90, -180, true}, {30.28, 120.16, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.latitude << ", " << c.longitude);
    // The server keeps its requests from row to row, so each row compares the growth and not the
    // total.
    const qsizetype before = forecast_.requests().size();
    CityWeatherSnapshot place = cachedHangzhou();
    place.latitude = c.latitude;
    place.longitude = c.longitude;
    const CityWeatherSnapshot result = fetch(place);
    EXPECT_EQ(forecast_.requests().size() - before, c.asked ? 1 : 0);
    // 21.4 can only come from the server and 9 only from the cached input.
    EXPECT_EQ(result.temperatureCelsius, c.asked ? 21.4 : 9.0);
  }
}

TEST_F(DualCityWeatherForecastTest, AServiceDestroyedMidRequestStillAnswersOnce) {
  forecast_.setScript(LoopbackHttpServer::silent());
  CapturedTask<CityWeatherSnapshot> task(service_->fetchLiveWeather(cachedHangzhou()));
  // Makes sure the request is really under way, so the service is destroyed in the middle of it
  // and not before it was sent.
  ASSERT_TRUE(pumpUntil([&] { return forecast_.requests().size() == 1; }));
  service_.reset();
  ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
  EXPECT_EQ(task.result(), cachedHangzhou());
  // Moves past both the 8 and the 12 second limit. A timer left over from the destroyed service
  // would now deliver a second result.
  phone_.clock().advance(30);
  QCoreApplication::processEvents();
  EXPECT_EQ(task.resultCount(), 1);
}

TEST(ForecastResponseDecode, ReadsOnlyWellTypedCurrentBlocks) {
  using Block = ForecastResponseDTO::CurrentBlock;
  // Block{} and nullopt are different outcomes: an empty current object decodes with its fields
  // absent, while a missing or badly typed one fails the decode. The day flag is still a plain
  // number here, and codes are not limited to a range, so -3 passes.
  const std::pair<QByteArray, std::optional<Block>> cases[] = {
      {R"({"current":{"temperature_2m":21.4,"weather_code":3,"is_day":1}})", Block{21.4, 3, 1}},
      {R"({"current":{"temperature_2m":-40,"weather_code":99,"is_day":0}})", Block{-40.0, 99, 0}},
      {R"({"current":{}})", Block{}},
      {R"({"current":{"weather_code":-3}})", Block{std::nullopt, -3, std::nullopt}},
      {R"({"current":{"temperature_2m":[1]}})", std::nullopt},
      {R"({"current":{"weather_code":"3"}})", std::nullopt},
      {R"({"current":{"is_day":0.5}})", std::nullopt},
      {R"({"current":"now"})", std::nullopt},
      {R"({})", std::nullopt},
      {R"(null)", std::nullopt},
      {"\xff\xfe", std::nullopt},
  };
  for (const auto& [body, expected] : cases) {
    const auto decoded = ForecastResponseDTO::decode(body);
    // Stops the test on a mismatch, because the next line dereferences expected whenever decoding
    // succeeded.
    ASSERT_EQ(decoded.has_value(), expected.has_value()) << body.toStdString();
    if (decoded) EXPECT_EQ(decoded->current, *expected) << body.toStdString();
  }
}

}  // namespace
}  // namespace duovella
