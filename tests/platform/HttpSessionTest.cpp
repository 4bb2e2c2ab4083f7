/*
 * Runs an HTTP session against a real loopback server and checks what reaches the caller as a
 * response or a failure. A test scripts the server first, then sends, then pumps the Qt event loop
 * until the captured task has a result. The limit tests move a hand-driven clock instead of
 * waiting, so seconds in them cost no real time. Results are expected on a later turn of the loop
 * and once per request, which is why several tests go on advancing the clock after the result and
 * count again.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "platform/QtHttpSession.h"
#include "platform/testing/ManualClock.h"
#include "support/EventLoop.h"
#include "support/CapturedTask.h"
#include "support/LoopbackHttpServer.h"

namespace duovella {
namespace {

using testing::CapturedTask;
using testing::LoopbackHttpServer;
using testing::pumpUntil;
using Kind = HttpFailure::Kind;

// Shares one server and one clock between a test and the sessions it makes. Sessions are locals of
// the test body, so they are destroyed before these fixture members.
class HttpSessionTest : public ::testing::Test {
 protected:
  // Both limits are in seconds. With the defaults, 12 s of silence or 20 s in all ends a request,
  // and time passes for them when a test advances the clock.
  std::unique_ptr<HttpSession> makeSession(double idle = 12, double resource = 20) {
    return std::make_unique<QtHttpSession>(clock, HttpSessionConfiguration{idle, resource, false});
  }
  HttpResult sendAndWait(HttpSession& session, HttpRequest request) {
    CapturedTask<HttpResult> task(session.send(std::move(request)));
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a result. If the wait gives up, the caller gets an ordinary failure of
    // kind other, and its own assertions report it instead of reading a result that is not there.
    EXPECT_TRUE(pumpUntil([&] { return task.done(); }));
    return task.done() ? task.result() : HttpResult(HttpFailure(Kind::other, QStringLiteral("no result")));
  }
  static HttpRequest get(QUrl url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
  }
  // Lets queued work run once without waiting for anything.
  static void turnEventLoop() {
    // The number of passes is fixed, so this returns even when nothing arrives. That makes it fit
    // for checking that something has not happened, where pumpUntil would wait for a condition
    // that should stay false.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  ManualClock clock;
  LoopbackHttpServer server;
};

TEST_F(HttpSessionTest, SendsTheRequestAsGivenAndReturnsTheWholeAnswer) {
  server.setScript(LoopbackHttpServer::respond(201, R"({"ok":true})", "application/json; charset=utf-8",
                                               {{"X-Trace", "abc"}}));
  auto session = makeSession();
  HttpRequest request;
  request.method = "POST";
  request.url = server.url(QStringLiteral("/rest/v1/rpc/sync_couple_member"));
  request.headers = {{"apikey", "key-1"}, {"Content-Type", "application/json"}, {"Accept", "application/json"}};
  request.body = R"({"p_room_code":"AB12"})";

  const HttpResult result = sendAndWait(*session, request);

  // This has to be an ASSERT: the lines below read the response, and the failure detail is
  // streamed when there is none.
  ASSERT_TRUE(result.isResponse()) << result.failure().detail().toStdString();
  EXPECT_EQ(result.response().status, 201);
  EXPECT_EQ(result.response().body, R"({"ok":true})");
  // The server sent the name as X-Trace, so this also checks that header lookup ignores case.
  EXPECT_EQ(result.response().header("x-trace"), "abc");
  ASSERT_EQ(server.requests().size(), 1);
  const auto& received = server.requests()[0];
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.target, "/rest/v1/rpc/sync_couple_member");
  EXPECT_EQ(received.header("apikey"), "key-1");
  EXPECT_EQ(received.header("Content-Type"), "application/json");
  EXPECT_EQ(received.header("Accept"), "application/json");
  // The request carried no such header, so the session must not add one of its own.
  EXPECT_FALSE(received.hasHeader("Authorization"));
  EXPECT_EQ(received.body, R"({"p_room_code":"AB12"})");
}

struct StatusCase {
  const char* name;
  int status;
  QByteArray body;
  QByteArray contentType;
  QList<std::pair<QByteArray, QByteArray>> headers;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class HttpSessionStatusTest : public HttpSessionTest, public ::testing::WithParamInterface<StatusCase> {};

// A 4xx or 5xx status is still an answer. Failures are kept for exchanges that yield no complete,
// acceptable response, so callers must look at the status themselves.
TEST_P(HttpSessionStatusTest, HandsBackTheStatusAndBodyAsAnAnswer) {
  const StatusCase& c = GetParam();
  server.setScript(LoopbackHttpServer::respond(c.status, c.body, c.contentType, c.headers));
  auto session = makeSession();
  const HttpResult result = sendAndWait(*session, get(server.url(QStringLiteral("/here"))));
  ASSERT_TRUE(result.isResponse()) << result.failure().detail().toStdString();
  EXPECT_EQ(result.response().status, c.status);
  EXPECT_EQ(result.response().body, c.body);
  // Redirects are handed back, not followed.
  EXPECT_EQ(server.requests().size(), 1);
}

// The two redirects would expose a client that follows them in different ways. The 302 points back
// at this server and would show up as a second request, while the 301 points at another address
// and would replace the expected status. The case names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HttpSessionStatusTest,
    ::testing::Values(StatusCase{"Ok", 200, "[]", "application/json", {}},
                      StatusCase{"EmptyOk", 200, "", "application/json", {}},
                      StatusCase{"NoContent", 204, "", "", {}},
                      StatusCase{"Redirect", 302, "", "text/plain", {{"Location", "/elsewhere"}}},
                      StatusCase{"PermanentRedirect", 301, "", "text/plain", {{"Location", "http://127.0.0.2:1/"}}},
                      StatusCase{"BadRequest", 400, R"({"code":"P0001","message":"x"})", "application/json", {}},
                      StatusCase{"Unauthorized", 401, R"({"message":"Invalid API key"})", "application/json", {}},
                      StatusCase{"NotFound", 404, R"({"code":"PGRST202"})", "application/json", {}},
                      StatusCase{"ServerError", 500, "oops", "text/plain", {}},
                      StatusCase{"HtmlBadGateway", 502, "<html><body>Bad Gateway</body></html>", "text/html", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpSessionTest, ARefusedPortIsACannotConnectFailure) {
  auto session = makeSession();
  const quint16 port = LoopbackHttpServer::refusedPort();
  const HttpResult result = sendAndWait(*session, get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port))));
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(result.failure().kind(), Kind::cannotConnect);
  EXPECT_EQ(result.failure().localizedDescription(), QStringLiteral("未能连接到服务器。"));
}

TEST_F(HttpSessionTest, ABodyCutOffMidwayIsAConnectionLostFailure) {
  // The fragment is 17 bytes long against the 100 given to the script, so the connection ends with
  // the body incomplete. The status of 200 has already arrived by then, yet the result must be a
  // failure and not a shortened response.
  server.setScript(LoopbackHttpServer::cutOff(200, 100, R"([{"room_code":"AB)"));
  auto session = makeSession();
  const HttpResult result = sendAndWait(*session, get(server.url()));
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(result.failure().kind(), Kind::connectionLost);
  EXPECT_EQ(result.failure().localizedDescription(), QStringLiteral("网络连接已中断。"));
}

TEST_F(HttpSessionTest, APeerThatDoesNotSpeakTlsIsASecureConnectionFailure) {
  // The client expects a TLS record as the peer's first bytes and gets plain text, so the
  // handshake cannot finish. The https scheme in the address below is what makes the session try
  // TLS on this port.
  server.setGreeting("SSH-2.0-not-tls\r\n\r\n");
  auto session = makeSession();
  const HttpResult result = sendAndWait(*session, get(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server.port()))));
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(result.failure().kind(), Kind::secureConnectionFailed) << result.failure().detail().toStdString();
  EXPECT_EQ(result.failure().localizedDescription(),
            QStringLiteral("发生了 SSL 错误，无法建立与该服务器的安全连接。"));
}

TEST_F(HttpSessionTest, APeerThatDoesNotSpeakHttpIsATransportFailure) {
  server.setGreeting("SSH-2.0-not-http\r\n\r\n");
  auto session = makeSession();
  const HttpResult result = sendAndWait(*session, get(server.url()));
  ASSERT_TRUE(result.isFailure());
  // Qt reports a garbled status line as a dropped connection.
  EXPECT_TRUE(result.failure().kind() == Kind::connectionLost || result.failure().kind() == Kind::badServerResponse)
      << result.failure().detail().toStdString();
}

TEST_F(HttpSessionTest, OnlyWebAddressesAreSentAndTheAnswerStillComesLater) {
  auto session = makeSession();
  // The last two addresses have no scheme at all: QUrl takes the words as a relative path, and the
  // null string gives an empty URL. They must end the same way as the schemes that are known but
  // not accepted.
  for (const QString& url : {QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("file:///etc/hostname"),
                             QStringLiteral("not a url"), QString()}) {
    CapturedTask<HttpResult> task(session->send(get(QUrl(url))));
    // Even a request that is rejected outright must not finish inside send, so callers can rely on
    // one order of events for good and bad addresses alike.
    EXPECT_FALSE(task.done()) << url.toStdString();
    ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
    ASSERT_TRUE(task.result().isFailure());
    EXPECT_EQ(task.result().failure().kind(), Kind::unsupportedUrl) << url.toStdString();
  }
  EXPECT_EQ(server.connectionCount(), 0);
}

// One combination of limits, in seconds. The expected moment is the smallest of the idle limit,
// the total limit and the request's own timeout if it has one: 12, 20 and 60 give 12, while 12, 20
// and 5 give 5. A request can therefore shorten the session's idle limit but not extend it.
struct LimitCase {
  const char* name;
  double idle;
  double resource;
  std::optional<double> requestTimeout;
  double firesAt;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class HttpSessionLimitTest : public HttpSessionTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HttpSessionLimitTest, AServerThatNeverAnswersTimesOutAtTheFirstLimit) {
  const LimitCase& c = GetParam();
  server.setScript(LoopbackHttpServer::silent());
  auto session = makeSession(c.idle, c.resource);
  HttpRequest request = get(server.url());
  request.timeout = c.requestTimeout;
  CapturedTask<HttpResult> task(session->send(request));
  // Time moves once the server holds the request, so what is measured is a server that stays
  // silent and not a connection still being made.
  ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 1; }));

  // The clock stops a hundredth of a second short of the limit and then covers the rest. Together
  // the two steps show that the timeout comes neither early nor late.
  clock.advance(c.firesAt - 0.01);
  turnEventLoop();
  EXPECT_FALSE(task.done());

  clock.advance(0.01);
  ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
  ASSERT_TRUE(task.result().isFailure());
  EXPECT_EQ(task.result().failure().kind(), Kind::timedOut);
  EXPECT_EQ(task.result().failure().localizedDescription(), QStringLiteral("请求超时。"));
  // This runs past the longest limit of the cases, 100 s, so a timer left over from another limit
  // would deliver a second result here.
  clock.advance(120);
  turnEventLoop();
  EXPECT_EQ(task.resultCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, HttpSessionLimitTest,
                         ::testing::Values(LimitCase{"NoDataFor12Seconds", 12, 20, 60.0, 12},
                                           LimitCase{"TwentySecondsInAll", 60, 20, std::nullopt, 20},
                                           LimitCase{"ShorterRequestLimit", 12, 20, 5.0, 5},
                                           LimitCase{"SessionLimitBelowRequestLimit", 12, 100, 60.0, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpSessionTest, DataKeepsARequestAliveUntilTheTotalLimit) {
  server.setScript(LoopbackHttpServer::chunkedHead(200));
  auto session = makeSession(12, 20);
  qint64 received = 0;
  HttpRequest request = get(server.url());
  // The callback receives the running total, not the size of the latest piece: two chunks of two
  // bytes are expected to report 2 and then 4.
  request.onProgress = [&](qint64 bytes) { received = bytes; };
  CapturedTask<HttpResult> task(session->send(request));
  // The test writes to the server's socket by hand from here on, so it must exist and the request
  // must have been read first.
  ASSERT_TRUE(pumpUntil([&] { return server.lastSocket() != nullptr && server.requests().size() == 1; }));

  // Data at 8 s and 16 s: never 12 s of silence, so only the 20 s limit ends it.
  for (const qint64 expected : {2, 4}) {
    clock.advance(8);
    LoopbackHttpServer::writeChunk(*server.lastSocket(), "[{");
    // The data has to reach the client before the clock moves again. Otherwise the second step
    // would go from 8 s to 16 s with no data seen, and the idle limit would fire at 12 s.
    ASSERT_TRUE(pumpUntil([&] { return received == expected; }));
    EXPECT_FALSE(task.done());
  }
  // This brings the clock to 19.99 s with 3.99 s of silence since the last chunk. The idle limit
  // would not be due until 28 s, so the timeout at 20 s can come only from the total limit.
  clock.advance(3.99);
  turnEventLoop();
  EXPECT_FALSE(task.done());
  clock.advance(0.01);
  ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
  ASSERT_TRUE(task.result().isFailure());
  EXPECT_EQ(task.result().failure().kind(), Kind::timedOut);
}

TEST_F(HttpSessionTest, AnAnswerThatCompletesInTimeIsNotTimedOutLater) {
  server.setScript(LoopbackHttpServer::chunkedHead(200));
  auto session = makeSession(12, 20);
  CapturedTask<HttpResult> task(session->send(get(server.url())));
  ASSERT_TRUE(pumpUntil([&] { return server.lastSocket() != nullptr && server.requests().size() == 1; }));
  // One second is left before the idle limit, so the answer is late but in time.
  clock.advance(11);
  LoopbackHttpServer::writeChunk(*server.lastSocket(), "[]");
  LoopbackHttpServer::endChunks(*server.lastSocket());
  ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
  // A limit that stayed armed would fire during the 30 s step below and could disturb a request
  // that has already ended.
  EXPECT_EQ(clock.pendingCount(), 0) << "the limits' timers end with the request";
  clock.advance(30);
  turnEventLoop();
  ASSERT_TRUE(task.result().isResponse());
  EXPECT_EQ(task.result().response().body, "[]");
  EXPECT_EQ(task.resultCount(), 1);
}

TEST_F(HttpSessionTest, AnswersLargerThanAllowedAreRefused) {
  struct Case {
    const char* name;
    bool chunked;
    qint64 size;
    qint64 limit;
    bool accepted;
  };
  // The limit is inclusive: 1000 bytes pass and 1001 do not. A chunked answer announces no total
  // length, so its excess can be noticed only by counting the bytes as they arrive, which needs a
  // case of its own.
  for (const Case& c : {Case{"declared too large", false, 1001, 1000, false},
                        Case{"exactly the limit", false, 1000, 1000, true},
                        Case{"streamed too large", true, 1001, 1000, false}}) {
    SCOPED_TRACE(c.name);
    const QByteArray body(c.size, 'x');
    if (c.chunked) {
      // The body is captured by value because the script runs later, when the request comes in.
      server.setScript([body](QTcpSocket& socket, const testing::ReceivedRequest& request) {
        LoopbackHttpServer::chunkedHead(200)(socket, request);
        LoopbackHttpServer::writeChunk(socket, body);
        LoopbackHttpServer::endChunks(socket);
      });
    } else {
      server.setScript(LoopbackHttpServer::respond(200, body, "text/plain"));
    }
    auto session = makeSession();
    HttpRequest request = get(server.url());
    request.maxResponseBytes = c.limit;
    const HttpResult result = sendAndWait(*session, request);
    if (c.accepted) {
      ASSERT_TRUE(result.isResponse());
      EXPECT_EQ(result.response().body.size(), c.size);
    } else {
      ASSERT_TRUE(result.isFailure());
      EXPECT_EQ(result.failure().kind(), Kind::responseTooLarge);
    }
  }
}

TEST_F(HttpSessionTest, EndingTheSessionCancelsRunningRequestsExactlyOnce) {
  for (const bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "session destroyed" : "cancelAll");
    server.setScript(LoopbackHttpServer::silent());
    auto session = makeSession();
    // The server outlives both passes and its request list keeps growing. The first pass waits for
    // 2 requests and the second, starting at 2, waits for 4.
    const qsizetype before = server.requests().size();
    CapturedTask<HttpResult> first(session->send(get(server.url(QStringLiteral("/a")))));
    CapturedTask<HttpResult> second(session->send(get(server.url(QStringLiteral("/b")))));
    // Both requests must be under way at the server, so that running requests are cancelled and
    // not ones still waiting to be sent.
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == before + 2; }));

    // After the reset the session pointer is null, which is why the reuse check at the end of the
    // loop is limited to the other pass.
    if (destroy)
      session.reset();
    else
      session->cancelAll();
    EXPECT_FALSE(first.done());  // never from inside the destructor or cancelAll
    ASSERT_TRUE(pumpUntil([&] { return first.done() && second.done(); }));
    for (const auto* task : {&first, &second}) {
      ASSERT_TRUE(task->result().isFailure());
      EXPECT_EQ(task->result().failure().kind(), Kind::cancelled);
      EXPECT_EQ(task->result().failure().localizedDescription(), QStringLiteral("已取消"));
    }
    // Sixty seconds is beyond both limits, so a timer that survived the cancellation would show up
    // as a second result.
    clock.advance(60);
    turnEventLoop();
    EXPECT_EQ(first.resultCount(), 1);
    EXPECT_EQ(second.resultCount(), 1);

    if (!destroy) {
      // Still usable afterwards.
      server.setScript(LoopbackHttpServer::respond(200, "[]"));
      const HttpResult again = sendAndWait(*session, get(server.url()));
      ASSERT_TRUE(again.isResponse());
    }
  }
}

TEST_F(HttpSessionTest, ConcurrentRequestsEachGetTheirOwnAnswer) {
  // The server echoes the request target as the body, which makes an answer delivered to the wrong
  // request visible.
  server.setScript([](QTcpSocket& socket, const testing::ReceivedRequest& request) {
    LoopbackHttpServer::respond(200, request.target)(socket, request);
  });
  auto session = makeSession();
  std::vector<std::unique_ptr<CapturedTask<HttpResult>>> tasks;
  // All eight are sent before the event loop is pumped, so they overlap. Holding the tasks by
  // pointer keeps them in place while the vector grows.
  for (int i = 0; i < 8; ++i)
    tasks.push_back(std::make_unique<CapturedTask<HttpResult>>(session->send(get(server.url(QStringLiteral("/n%1").arg(i))))));
  ASSERT_TRUE(pumpUntil([&] { return std::all_of(tasks.begin(), tasks.end(), [](auto& t) { return t->done(); }); }));
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(tasks[i]->result().isResponse());
    EXPECT_EQ(tasks[i]->result().response().body, "/n" + QByteArray::number(i));
    EXPECT_EQ(tasks[i]->resultCount(), 1);
  }
}

}  // namespace
}  // namespace duovella
