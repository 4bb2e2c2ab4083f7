/*
 * Checks OsmReverseGeocoder in two layers: its static decoder on literal bodies, then whole
 * lookups over HTTP against a loopback server. Session factory and geocoder share one manual
 * clock, so request spacing and time limits pass only when a test advances it. A lookup runs as a
 * captured task while the event loop is pumped until it is done. The server records its requests,
 * and their count tells a kept answer from a fresh one. An Answer without a value is a failure;
 * one holding an empty list means the service replied but named no place.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "platform/OsmReverseGeocoder.h"
#include "platform/QtHttpSessionFactory.h"
#include "platform/testing/ManualClock.h"
#include "support/EventLoop.h"
#include "support/CapturedTask.h"
#include "support/LoopbackHttpServer.h"

namespace duovella {
namespace {

using testing::CapturedTask;
using testing::LoopbackHttpServer;
using testing::pumpUntil;
using Answer = std::optional<QList<Placemark>>;

// Arguments follow the order locality, sub-locality, administrative area; std::nullopt stands for
// a field the answer did not supply.
Placemark place(std::optional<QString> locality, std::optional<QString> sub, std::optional<QString> admin) {
  return Placemark{std::move(locality), std::move(sub), std::move(admin)};
}

// Three outcomes are kept apart: one placemark, possibly with no fields set, when "address" is an
// object; an empty list for a JSON object without "address"; no value when the body is not a JSON
// object or "address" has another type.
TEST(OsmReverseGeocoderDecode, MapsAddressFieldsToPlacemarks) {
  struct Case {
    const char* name;
    QByteArray body;
    Answer expected;
  };
  // Order of preference shows where rows offer several fields. In the wrong-types row the city is
  // a number and the town is blank, so the locality falls through to the village, and a state
  // given as an array leaves the last field unset.
  const Case cases[] = {
      {"city", R"({"address":{"city":"杭州市","county":"西湖区","state":"浙江省","country":"中国"}})",
       QList{place("杭州市", "西湖区", "浙江省")}},
      {"town before village", R"({"address":{"town":"乌镇","village":"某村","state_district":"嘉兴市"}})",
       QList{place("乌镇", "嘉兴市", std::nullopt)}},
      {"village", R"({"address":{"village":"西递村","county":"黟县"}})", QList{place("西递村", "黟县", std::nullopt)}},
      {"municipality", R"({"address":{"municipality":"某镇"}})", QList{place("某镇", std::nullopt, std::nullopt)}},
      {"county before state district", R"({"address":{"county":"A","state_district":"B"}})",
       QList{place(std::nullopt, "A", std::nullopt)}},
      {"special region", R"({"address":{"state":"香港特别行政区"}})",
       QList{place(std::nullopt, std::nullopt, "香港特别行政区")}},
      {"wrong types and blanks skipped", R"({"address":{"city":5,"town":"  ","village":"某村","state":["x"]}})",
       QList{place("某村", std::nullopt, std::nullopt)}},
      {"empty address", R"({"address":{}})", QList{place(std::nullopt, std::nullopt, std::nullopt)}},
      {"no address", R"({"place_id":1})", QList<Placemark>{}},
      {"nothing here", R"({"error":"Unable to geocode"})", QList<Placemark>{}},
      {"address not an object", R"({"address":"杭州"})", std::nullopt},
      {"array", R"([{"address":{"city":"杭州"}}])", std::nullopt},
      {"malformed", R"({"address":{"city":"杭州")", std::nullopt},
      {"empty body", "", std::nullopt},
      {"html", "<html>busy</html>", std::nullopt},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the streamed name tells which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(OsmReverseGeocoder::decode(c.body), c.expected) << c.name;
}

class OsmReverseGeocoderTest : public ::testing::Test {
 protected:
  // The base address needs the server's port, so server_ has to be constructed before geocoder_.
  // The default script answers with a city and a state only.
  OsmReverseGeocoderTest() : http_(clock_), geocoder_(http_, clock_, server_.url(QStringLiteral("/osm/")).toString()) {
    server_.setScript(LoopbackHttpServer::respond(200, R"({"address":{"city":"杭州市","state":"浙江省"}})"));
  }

  // Blocks until the answer is in, without moving the clock. If pumping gives up, the failure is
  // recorded and an absent Answer is returned, so result() is not asked of an unfinished task.
  Answer lookup(double latitude, double longitude, const QString& locale = QStringLiteral("zh_CN")) {
    CapturedTask<Answer> task(geocoder_.reverseGeocode(latitude, longitude, locale));
    EXPECT_TRUE(pumpUntil([&] { return task.done(); }));
    return task.done() ? task.result() : Answer{};
  }

  // Declaration order matters: the members below are built from clock_ and server_, and
  // destruction in reverse order takes the geocoder down first.
  ManualClock clock_;
  LoopbackHttpServer server_;
  QtHttpSessionFactory http_;
  OsmReverseGeocoder geocoder_;
};

TEST_F(OsmReverseGeocoderTest, AsksForChineseNamesAndIdentifiesItself) {
  EXPECT_EQ(lookup(30.2849, 120.1551), Answer(QList{place("杭州市", std::nullopt, "浙江省")}));
  ASSERT_EQ(server_.requests().size(), 1);
  const auto& request = server_.requests()[0];
  EXPECT_EQ(request.method, "GET");
  const QUrl target(QString::fromUtf8(request.target));
  EXPECT_EQ(target.path(), QStringLiteral("/osm/reverse"));
  const QUrlQuery query(target);
  EXPECT_EQ(query.queryItemValue("format"), "jsonv2");
  // Coordinates leave the device rounded to two decimals: 30.2849 becomes 30.28 and 120.1551
  // becomes 120.16.
  EXPECT_EQ(query.queryItemValue("lat"), "30.28");
  EXPECT_EQ(query.queryItemValue("lon"), "120.16");
  EXPECT_EQ(query.queryItemValue("accept-language"), "zh-CN");
  // Only the prefix is compared, so a change of version number does not break the test.
  EXPECT_TRUE(request.header("User-Agent").startsWith("Duovella/")) << request.header("User-Agent").toStdString();
}

TEST_F(OsmReverseGeocoderTest, KeepsAnswersPerRoundedCoordinateAndLanguage) {
  // 30.2849 and 30.2801 both round to 30.28, and 120.1551 and 120.1649 both round to 120.16, so
  // the second lookup is answered without a request.
  lookup(30.2849, 120.1551);
  lookup(30.2801, 120.1649);  // the same 0.01 cell
  EXPECT_EQ(server_.requests().size(), 1);

  // Lets the one-second spacing run out; lookup() does not move the clock, so the next request
  // would otherwise stay queued.
  clock_.advance(1);
  lookup(30.2849, 120.1551, QStringLiteral("en_US"));
  EXPECT_EQ(server_.requests().size(), 2);

  clock_.advance(1);
  lookup(30.30, 120.1551);
  EXPECT_EQ(server_.requests().size(), 3);
}

TEST_F(OsmReverseGeocoderTest, SendsAtMostOneRequestASecond) {
  QList<Instant> arrivals;
  // Notes the manual clock's time as each request arrives, then hands over to the ordinary
  // responder.
  server_.setScript([&](QTcpSocket& socket, const testing::ReceivedRequest& request) {
    arrivals.append(clock_.now());
    LoopbackHttpServer::respond(200, R"({"address":{"city":"X"}})")(socket, request);
  });
  const Instant start = clock_.now();
  // Three different places, so no lookup can be answered from another's kept result.
  CapturedTask<Answer> first(geocoder_.reverseGeocode(30.10, 120.10, QStringLiteral("zh_CN")));
  CapturedTask<Answer> second(geocoder_.reverseGeocode(31.10, 121.10, QStringLiteral("zh_CN")));
  CapturedTask<Answer> third(geocoder_.reverseGeocode(32.10, 122.10, QStringLiteral("zh_CN")));
  ASSERT_TRUE(pumpUntil([&] { return first.done(); }));
  EXPECT_FALSE(second.done());
  // The wait has to add up over two half-second steps, and the second request arrives at exactly
  // 1.
  clock_.advance(0.5);
  clock_.advance(0.5);
  ASSERT_TRUE(pumpUntil([&] { return second.done(); }));
  EXPECT_FALSE(third.done());
  clock_.advance(1);
  ASSERT_TRUE(pumpUntil([&] { return third.done(); }));
  ASSERT_EQ(arrivals.size(), 3);
  EXPECT_EQ(arrivals[0].secondsSince(start), 0);
  EXPECT_EQ(arrivals[1].secondsSince(start), 1);
  EXPECT_EQ(arrivals[2].secondsSince(start), 2);

  // Once the queue is idle for a second, the next lookup goes out at once.
  clock_.advance(1);
  EXPECT_TRUE(lookup(33.1, 123.1).has_value());
  EXPECT_EQ(arrivals.size(), 4);
}

TEST_F(OsmReverseGeocoderTest, AWallClockSetBackDoesNotStallLookups) {
  lookup(30.1, 120.1);
  // The previous request now lies an hour in the future. A wait worked out from that difference
  // alone would last about 3601 seconds, and the clock is not advanced again.
  clock_.setNow(clock_.now().addingSeconds(-3600));
  CapturedTask<Answer> next(geocoder_.reverseGeocode(31.1, 121.1, QStringLiteral("zh_CN")));
  clock_.runDue();
  ASSERT_TRUE(pumpUntil([&] { return next.done(); }));
  EXPECT_TRUE(next.result().has_value());
}

TEST_F(OsmReverseGeocoderTest, FailuresAreAbsentAndNotKept) {
  struct Case {
    const char* name;
    LoopbackHttpServer::Script script;
    double advance;  // clock seconds after the request is out
  };
  // Well-formed JSON of just over 2 MiB, so its size is the only reason to refuse it.
  const QByteArray huge = "{\"address\":{\"city\":\"" + QByteArray(2 * 1024 * 1024, 'a') + "\"}}";
  const Case cases[] = {
      {"server error", LoopbackHttpServer::respond(500, R"({"address":{"city":"X"}})"), 0},
      {"rate limited", LoopbackHttpServer::respond(429, ""), 0},
      {"not found", LoopbackHttpServer::respond(404, "not found", "text/plain"), 0},
      {"malformed", LoopbackHttpServer::respond(200, R"({"address":)"), 0},
      {"huge body", LoopbackHttpServer::respond(200, huge), 0},
      {"cut off", LoopbackHttpServer::cutOff(200, 500, R"({"address":)"), 0},
      {"hangs", LoopbackHttpServer::silent(), 30},
  };
  // Each case uses its own latitude, 10, 11 and so on, so the good answer kept at the end of one
  // case cannot serve the next.
  double latitude = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.setScript(c.script);
    const int before = server_.requests().size();
    clock_.advance(1);
    CapturedTask<Answer> task(geocoder_.reverseGeocode(latitude, 100, QStringLiteral("zh_CN")));
    // The clock may move only once the request has arrived; for the hanging case the 30 seconds
    // then count against a request in flight.
    ASSERT_TRUE(pumpUntil([&] { return server_.requests().size() > before; }));
    if (c.advance > 0) clock_.advance(c.advance);
    ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
    EXPECT_FALSE(task.result().has_value());

    // A failure is not cached: the same place is asked again and now answers.
    server_.setScript(LoopbackHttpServer::respond(200, R"({"address":{"city":"Y"}})"));
    clock_.advance(1);
    EXPECT_EQ(lookup(latitude, 100), Answer(QList{place("Y", std::nullopt, std::nullopt)}));
    latitude += 1;
  }
}

TEST(OsmReverseGeocoderUnreachable, RefusedConnectionsAndBadSettingsGiveAbsent) {
  ManualClock clock;
  QtHttpSessionFactory http(clock);
  const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::refusedPort());
  // A port that refuses, a scheme other than HTTP and text that is no address must all finish as
  // absent, with the clock standing still.
  for (const QString& base : {refused, QStringLiteral("ftp://127.0.0.1/"), QStringLiteral("not a url")}) {
    OsmReverseGeocoder geocoder(http, clock, base);
    CapturedTask<Answer> task(geocoder.reverseGeocode(30, 120, QStringLiteral("zh_CN")));
    ASSERT_TRUE(pumpUntil([&] { return task.done(); })) << base.toStdString();
    EXPECT_FALSE(task.result().has_value()) << base.toStdString();
  }
  OsmReverseGeocoder geocoder(http, clock, refused);
  // The first element names std::pair and so fixes the element type for the braced ones. The
  // inputs are a NaN latitude, an infinite longitude and a latitude beyond 90.
  for (const auto& [latitude, longitude] : {std::pair{qQNaN(), 120.0}, {30.0, qInf()}, {91.0, 0.0}}) {
    CapturedTask<Answer> task(geocoder.reverseGeocode(latitude, longitude, QStringLiteral("zh_CN")));
    ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
    EXPECT_FALSE(task.result().has_value());
  }
}

}  // namespace
}  // namespace duovella
