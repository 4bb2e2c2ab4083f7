/*
 * Drives SupabaseRESTBackend over HTTP against a loopback server whose script sets the reply, with
 * a fake clock in place of real time. A call goes from syncMember, sendHug or deleteMyCloudData
 * through a JSON body to the server, and the answer comes back as split rows, a plain success or a
 * SyncFailure. The tests look at both ends: what the server recorded and what the task returned.
 * Sockets and completions need the event loop, so a test starts a call, pumps until the state it
 * waits for, and reads the outcome after that.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "model/BackendConfig.h"
#include "platform/HttpSession.h"
#include "platform/testing/FakePlatform.h"
#include "support/CapturedTask.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/MemberRowJson.h"
#include "sync/SupabaseRESTBackend.h"
#include "sync/SyncPrinters.h"

namespace duovella {
namespace {

using testing::CapturedTask;
using testing::LoopbackHttpServer;
using testing::pumpUntil;

// The sync test expects this unchanged in the apikey header, with no Authorization header beside
// it.
const QString kKey = QStringLiteral("sb_publishable_test_key_0123456789abcdefghijkl");

// The id differs from the device id that the first sync test passes, which shows that the argument
// is what gets sent. The note and the two times are filled in on purpose: syncMember has no
// parameter for them, and the exact comparison of the body would reveal them.
VitalSnapshot ownSnapshot() {
  VitalSnapshot s;
  s.id = "me";
  s.displayName = QStringLiteral("我");
  s.avatarEmoji = "cloud";
  s.stressScore = 37;
  s.hrvMilliseconds = 48.5;
  s.sleepHours = 7.4;
  s.deepSleepHours = 1.2;
  s.coreSleepHours = 4.6;
  s.remSleepHours = 1.6;
  s.batteryPercent = 81;
  s.isCharging = false;
  s.watchBatteryPercent = 55;
  s.heartRateBPM = 70;
  s.restingHeartRateBPM = 59;
  s.todaySteps = 5200;
  s.stepGoal = 8000;
  s.lastHugNote = QStringLiteral("不应发送");
  s.lastHugSentAt = Instant::fromUnixSeconds(1700000000);
  s.updatedAt = Instant::fromUnixSeconds(1700000001);
  return s;
}

// A member of these rows; the partner's own name "我" is shown as "TA".
QJsonObject member(const QString& deviceId, const QString& name = QStringLiteral("我")) {
  // The token packs avatar and watch battery together; the sync test expects them back as star and
  // 9.
  return testing::memberRow(
      deviceId, {{"display_name", name}, {"avatar_emoji", "star|9"}, {"last_hug_sent_at", QJsonValue::Null}});
}

// Takes ids alone. Tests that need a changed row build it with member() and call testing::rowsBody
// themselves.
QByteArray rowsBody(const QStringList& deviceIds) {
  QJsonArray rows;
  for (const QString& id : deviceIds) rows.append(member(id));
  return testing::rowsBody(rows);
}

class SupabaseRESTBackendTest : public ::testing::Test {
 protected:
  SupabaseRESTBackendTest()
      : backend(std::make_unique<SupabaseRESTBackend>(phone.platform(), server.url(QString()), kKey)) {}

  // Runs a task to its end by turning the event loop, in which the loopback server's sockets work
  // too; blocking instead would leave the request unanswered. It uses EXPECT because the ASSERT
  // macros return without a value and do not compile in a function that returns T.
  template <typename T>
  T wait(QCoro::Task<T> task) {
    CapturedTask<T> captured(std::move(task));
    EXPECT_TRUE(pumpUntil([&] { return captured.done(); }));
    return captured.result();
  }
  // The index must be below the number of recorded requests, so tests assert that count first. A
  // body that is not a JSON object comes back as an empty object.
  QJsonObject sentBody(qsizetype index = 0) const {
    return QJsonDocument::fromJson(server.requests().at(index).body).object();
  }
  // After a failed expectation this returns a recognisable message, so the caller's comparison
  // still runs and reports a mismatch instead of reading an empty optional.
  static CoupleSyncError errorOf(const SyncFailure& failure) {
    EXPECT_TRUE(failure.coupleSyncError()) << "not a CoupleSyncError";
    return failure.coupleSyncError().value_or(CoupleSyncError::serverMessage(QStringLiteral("<none>")));
  }

  // The order of these members matters: the backend is built from the platform and the server's
  // address, so it is declared after both and destroyed before them.
  FakePlatform phone;
  LoopbackHttpServer server;
  std::unique_ptr<SupabaseRESTBackend> backend;
};

TEST_F(SupabaseRESTBackendTest, SyncMemberPostsTheSixteenParametersAndSplitsTheRoom) {
  // The partner's row comes first, so the split has to go by device id and not by position.
  server.setScript(LoopbackHttpServer::respond(200, rowsBody({"dev-partner", "me-device"})));
  // The code goes out trimmed and upper-cased, as AB12.
  const auto result = wait(backend->syncMember(QStringLiteral("  ab12\n"), QStringLiteral("me-device"), ownSnapshot()));

  ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
  ASSERT_TRUE(result.value().myConfirmedSnapshot);
  EXPECT_EQ(result.value().myConfirmedSnapshot->id, "me-device");
  ASSERT_TRUE(result.value().partnerSnapshot);
  EXPECT_EQ(result.value().partnerSnapshot->displayName, "TA");
  EXPECT_EQ(result.value().partnerSnapshot->avatarEmoji, "star");
  EXPECT_EQ(result.value().partnerSnapshot->watchBatteryPercent, 9);

  ASSERT_EQ(server.requests().size(), 1);
  const auto& request = server.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/rest/v1/rpc/sync_couple_member");
  EXPECT_EQ(request.header("apikey"), kKey.toUtf8());
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  EXPECT_EQ(request.header("Accept"), "application/json");
  EXPECT_FALSE(request.hasHeader("Authorization"));
  // None of the values sent contains a space, so a space in the body could come only from
  // formatting.
  EXPECT_FALSE(request.body.contains(' ')) << "compact JSON";

  const QJsonObject body = sentBody();
  const QJsonObject expected{{"p_room_code", "AB12"},        {"p_device_id", "me-device"}, {"p_display_name", "我"},
                             {"p_avatar_emoji", "cloud|55"}, {"p_stress_score", 37},       {"p_hrv_ms", 48.5},
                             {"p_sleep_hours", 7.4},         {"p_deep_sleep_hours", 1.2},  {"p_core_sleep_hours", 4.6},
                             {"p_rem_sleep_hours", 1.6},     {"p_battery_percent", 81},    {"p_is_charging", false},
                             {"p_heart_rate_bpm", 70},       {"p_resting_hr_bpm", 59},     {"p_today_steps", 5200},
                             {"p_step_goal", 8000}};
  // The comparison ignores the order of keys but fails on a missing or additional one. It cannot
  // tell 37 from 37.0, which is why the raw bytes are searched afterwards; the comma or brace
  // behind the digits rules out a fraction, and either may follow, depending on where the key
  // stands.
  EXPECT_EQ(body, expected);
  // Integers go out as JSON integers.
  EXPECT_TRUE(request.body.contains("\"p_stress_score\":37,") || request.body.contains("\"p_stress_score\":37}"));
}

// The length is counted after trimming and in user-perceived characters: "  ab  " is six long but
// trims to two and is refused. In the last code the family emoji takes 11 UTF-16 units and the
// accented e two, which makes 15 units but four characters, so a count of units would exceed 12
// and refuse it.
TEST_F(SupabaseRESTBackendTest, SyncMemberRefusesCodesOfTheWrongLengthBeforeSending) {
  struct Case {
    QString code;
    bool sent;
  };
  const Case cases[] = {{QStringLiteral("abc"), false},
                        {QStringLiteral("  ab  "), false},
                        {QStringLiteral("ABCDEFGHIJKLM"), false},
                        {QString(), false},
                        {QStringLiteral("abcd"), true},
                        {QStringLiteral(" ABCDEFGHIJKL "), true},
                        // Four user-perceived characters, however many code units.
                        {QStringLiteral("👨‍👩‍👧‍👦e\u0301AB"), true}};
  for (const Case& c : cases) {
    server.setScript(LoopbackHttpServer::respond(200, "[]"));
    // Requests pile up over the cases, so the count before the call is also the index of the
    // request it may add.
    const qsizetype before = server.requests().size();
    const auto result = wait(backend->syncMember(c.code, QStringLiteral("me"), ownSnapshot()));
    EXPECT_EQ(result.ok(), c.sent) << c.code.toStdString();
    if (!c.sent) {
      EXPECT_EQ(errorOf(result.failure()), CoupleSyncError::invalidRoomCode());
      EXPECT_EQ(server.requests().size(), before) << c.code.toStdString();
    } else {
      ASSERT_EQ(server.requests().size(), before + 1);
      EXPECT_EQ(sentBody(before)["p_room_code"].toString(), c.code.trimmed().toUpper());
    }
  }
}

TEST_F(SupabaseRESTBackendTest, ANumberThatCannotBeWrittenFailsWithoutSending) {
  // JSON has no notation for these three values, so the call must fail; sending a substitute such
  // as null would store something the device never measured.
  for (const double bad : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
    VitalSnapshot snapshot = ownSnapshot();
    snapshot.remSleepHours = bad;
    const auto result = wait(backend->syncMember(QStringLiteral("AB12"), QStringLiteral("me"), snapshot));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure().kind(), SyncFailure::Kind::serialization);
  }
  // Not even a connection was opened, so the numbers are checked before the network is used.
  EXPECT_EQ(server.connectionCount(), 0);
}

// Unlike syncMember, these two operations do not check the length: one-letter codes are trimmed,
// upper-cased and sent. A hug is answered with the rows of the room and a deletion with a boolean,
// so each needs its own script.
TEST_F(SupabaseRESTBackendTest, SendHugAndDeleteSendAnyCodeWithTheirParameters) {
  server.setScript(LoopbackHttpServer::respond(200, rowsBody({"me"})));
  const auto hug =
      wait(backend->sendHug(QStringLiteral(" x "), QStringLiteral("me"), QStringLiteral("[ACTION_CARE_HUG] 抱抱")));
  ASSERT_TRUE(hug.ok());
  // The one row in the reply has the caller's own id, so it fills the confirmed half and leaves
  // the partner empty.
  EXPECT_TRUE(hug.value().myConfirmedSnapshot);
  EXPECT_FALSE(hug.value().partnerSnapshot);

  server.setScript(LoopbackHttpServer::respond(200, "true"));
  const auto removed = wait(backend->deleteMyCloudData(QStringLiteral("q"), QStringLiteral("me")));
  EXPECT_TRUE(removed.ok());

  ASSERT_EQ(server.requests().size(), 2);
  EXPECT_EQ(server.requests()[0].target, "/rest/v1/rpc/send_couple_hug");
  EXPECT_EQ(sentBody(0),
            (QJsonObject{{"p_room_code", "X"}, {"p_device_id", "me"}, {"p_note", "[ACTION_CARE_HUG] 抱抱"}}));
  EXPECT_EQ(server.requests()[1].target, "/rest/v1/rpc/delete_couple_member");
  EXPECT_EQ(sentBody(1), (QJsonObject{{"p_room_code", "Q"}, {"p_device_id", "me"}}));
}

// Success means that the reply was a boolean, whichever of the two: false is accepted like true.
// White space around it is allowed, but an array, a number, a quoted true or more text after the
// value is a decoding failure.
TEST_F(SupabaseRESTBackendTest, DeleteAcceptsOnlyABareBoolean) {
  const std::pair<QByteArray, bool> cases[] = {
      {"true", true},    {"false", true}, {" true\n", true},     {"", false},     {"[]", false},
      {"[true]", false}, {"1", false},    {"true,false", false}, {"null", false}, {"\"true\"", false}};
  for (const auto& [body, accepted] : cases) {
    server.setScript(LoopbackHttpServer::respond(200, body));
    const auto result = wait(backend->deleteMyCloudData(QStringLiteral("AB12"), QStringLiteral("me")));
    EXPECT_EQ(result.ok(), accepted) << body.constData();
    if (!accepted) EXPECT_EQ(result.failure().kind(), SyncFailure::Kind::decoding) << body.constData();
  }
}

QByteArray rowsWithName(const QString& name) { return testing::rowsBody({member("dev-partner", name)}); }

TEST_F(SupabaseRESTBackendTest, ARoomReplyLargerThanTheLimitIsRefusedWithoutBeingRead) {
  struct Case {
    const char* name;
    LoopbackHttpServer::Script script;
  };
  // The script of the second case captures this by reference, so it has to live until the loop
  // below has run.
  const QByteArray fiftyMegabytes(50 * 1024 * 1024, ' ');
  // An announced length allows refusal before the body arrives, while chunks carry no total, so
  // there the size has to be watched as the bytes come in. The third case has a failing status and
  // a well-formed message, yet the size limit takes precedence and no serverMessage results.
  const Case cases[] = {
      {"ten-megabyte name, length announced", LoopbackHttpServer::respond(200, rowsWithName(QString(10 << 20, u'M')))},
      {"fifty megabytes in chunks, no length",
       [&](QTcpSocket& socket, const testing::ReceivedRequest& request) {
         LoopbackHttpServer::chunkedHead(200)(socket, request);
         LoopbackHttpServer::writeChunk(socket, "[" + fiftyMegabytes);
         LoopbackHttpServer::endChunks(socket);
       }},
      {"a large error body", LoopbackHttpServer::respond(400, "{\"message\":\"" + QByteArray(1 << 20, 'm') + "\"}")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.setScript(c.script);
    const auto result = wait(backend->syncMember(QStringLiteral("AB12"), QStringLiteral("me"), ownSnapshot()));
    ASSERT_FALSE(result.ok());
    // An oversized reply counts as a failed transfer, not as a decoding failure, although the
    // unclosed array of the second case would not decode either.
    EXPECT_EQ(errorOf(result.failure()), CoupleSyncError::networkFailure(QStringLiteral("资源超过了最大大小。")));
  }
}

TEST_F(SupabaseRESTBackendTest, ANameWithinTheReplyLimitIsStillCutToTheTablesLength) {
  const QString name = QString(200 * 1024, u'M');
  // The name adds 204800 bytes, one for each letter. If the limit were ever lowered below that,
  // the call would be refused and the cut to 100 characters would go untested, so the test stops
  // here and says so.
  ASSERT_LT(rowsWithName(name).size(), SupabaseRESTBackend::kMaxReplyBytes);
  server.setScript(LoopbackHttpServer::respond(200, rowsWithName(name)));
  const auto result = wait(backend->syncMember(QStringLiteral("AB12"), QStringLiteral("me"), ownSnapshot()));
  ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
  ASSERT_TRUE(result.value().partnerSnapshot);
  EXPECT_EQ(result.value().partnerSnapshot->displayName, QString(100, u'M'));
}

// Status 200 alone is not success. One row without step_goal fails the reply although the other is
// complete, and true, which answers a deletion, is no answer to a room call. The failure carries
// no CoupleSyncError, which sets it apart from an error the server reported.
TEST_F(SupabaseRESTBackendTest, SuccessfulAnswersThatDoNotDecodeAreDecodingFailures) {
  QJsonObject withoutStepGoal = member("b");
  withoutStepGoal.remove("step_goal");
  const QByteArray missingStepGoal = testing::rowsBody({member("a"), withoutStepGoal});
  for (const QByteArray& body :
       {QByteArray(), QByteArray("<html>ok</html>"), QByteArray("{}"), missingStepGoal, QByteArray("true")}) {
    server.setScript(LoopbackHttpServer::respond(200, body));
    const auto result = wait(backend->syncMember(QStringLiteral("AB12"), QStringLiteral("me"), ownSnapshot()));
    ASSERT_FALSE(result.ok()) << body.constData();
    EXPECT_EQ(result.failure().kind(), SyncFailure::Kind::decoding) << body.constData();
    EXPECT_FALSE(result.failure().coupleSyncError());
  }
}

struct ErrorCase {
  // Also becomes part of the test's name, where GoogleTest rejects duplicates and characters such
  // as spaces or hyphens.
  const char* name;
  int status;
  QByteArray body;
  QByteArray contentType;
  CoupleSyncError expected;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds the parameter to an existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class SupabaseRESTBackendErrorTest : public SupabaseRESTBackendTest, public ::testing::WithParamInterface<ErrorCase> {};

// The three operations read different replies on success but have to map a failing status alike.
// The script is set once and answers all three calls.
TEST_P(SupabaseRESTBackendErrorTest, MapsFailingStatusesToTheirError) {
  const ErrorCase& c = GetParam();
  server.setScript(LoopbackHttpServer::respond(c.status, c.body, c.contentType));
  for (int operation = 0; operation < 3; ++operation) {
    // The results have two types, Result<RoomSyncResult> and Result<void>, so the failure is
    // copied into a common optional. A call that wrongly succeeds leaves it empty and trips the
    // assertion after the branches.
    std::optional<SyncFailure> failure;
    if (operation == 0) {
      const auto r = wait(backend->syncMember(QStringLiteral("AB12"), QStringLiteral("me"), ownSnapshot()));
      if (!r.ok()) failure = r.failure();
    } else if (operation == 1) {
      const auto r = wait(backend->sendHug(QStringLiteral("AB12"), QStringLiteral("me"), QStringLiteral("n")));
      if (!r.ok()) failure = r.failure();
    } else {
      const auto r = wait(backend->deleteMyCloudData(QStringLiteral("AB12"), QStringLiteral("me")));
      if (!r.ok()) failure = r.failure();
    }
    ASSERT_TRUE(failure) << "operation " << operation;
    EXPECT_EQ(errorOf(*failure), c.expected)
        << "operation " << operation << ": " << failure->localizedDescription().toStdString();
  }
}

// A readable body is reported by its message, except that a 404 with code PGRST202, PGRST205 or
// 42883 means the schema is not set up. Codes are compared by case, so pgrst202 yields its message
// instead. Without a usable message the status is reported: a 500 with just a code gives 服务器返回状态码
// 500. A code of the wrong type spoils the whole body, so the number 42883 gives status 400
// although a message is present. Messages lose their direction controls and are cut at 500
// characters.
INSTANTIATE_TEST_SUITE_P(
    Statuses, SupabaseRESTBackendErrorTest,
    ::testing::Values(
        ErrorCase{
            "MissingFunction", 404,
            R"({"code":"PGRST202","details":null,"hint":null,"message":"Could not find the function public.sync_couple_member(p_room_code) in the schema cache"})",
            "application/json", CoupleSyncError::schemaNotInitialized()},
        ErrorCase{"MissingTable", 404, R"({"code":"PGRST205","message":"no table"})", "application/json",
                  CoupleSyncError::schemaNotInitialized()},
        ErrorCase{"UndefinedFunction", 404, R"({"code":"42883","message":"function does not exist"})",
                  "application/json", CoupleSyncError::schemaNotInitialized()},
        ErrorCase{"RoomFull", 400,
                  R"({"code":"P0001","details":null,"hint":null,"message":"这个配对码的房间已满（限 2 人）"})",
                  "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("这个配对码的房间已满（限 2 人）"))},
        ErrorCase{"MessageWithoutCode", 400, R"({"message":"配对码格式不正确"})", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("配对码格式不正确"))},
        ErrorCase{"NullCode", 400, R"({"code":null,"message":"m"})", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("m"))},
        ErrorCase{"OtherCodeOn404", 404, R"({"code":"42P01","message":"relation missing"})", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("relation missing"))},
        ErrorCase{"CodeCaseMatters", 404, R"({"code":"pgrst202","message":"lower"})", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("lower"))},
        ErrorCase{"NoApiKey", 401, R"({"message":"No API key found in request","hint":null})", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("No API key found in request"))},
        ErrorCase{"Conflict", 409, R"({"code":"23505","message":"duplicate key"})", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("duplicate key"))},
        ErrorCase{"MethodNotAllowed", 405, R"({"code":"PGRST101","message":"Only POST"})", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("Only POST"))},
        ErrorCase{"LongMessageIsCut", 400, "{\"message\":\"" + QByteArray(2000, 'm') + "\"}", "application/json",
                  CoupleSyncError::serverMessage(QString(500, u'm'))},
        ErrorCase{"MessageLosesItsOverride", 400, "{\"message\":\"\\u202Elluf si moor\"}", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("lluf si moor"))},
        ErrorCase{"HtmlBadGateway", 502, "<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html",
                  CoupleSyncError::serverMessage(QStringLiteral("服务器返回状态码 502"))},
        ErrorCase{"EmptyServerError", 500, "", "text/plain",
                  CoupleSyncError::serverMessage(QStringLiteral("服务器返回状态码 500"))},
        ErrorCase{"CodeWithoutMessage", 500, R"({"code":"P0002"})", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("服务器返回状态码 500"))},
        ErrorCase{"NullMessage", 503, R"({"code":"PGRST202","message":null})", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("服务器返回状态码 503"))},
        ErrorCase{"NumericCode", 400, R"({"code":42883,"message":"m"})", "application/json",
                  CoupleSyncError::serverMessage(QStringLiteral("服务器返回状态码 400"))},
        ErrorCase{"RedirectNotFollowed", 302, "", "text/plain",
                  CoupleSyncError::serverMessage(QStringLiteral("服务器返回状态码 302"))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupabaseRESTBackendTest, TransferFailuresAreNetworkFailuresWithThePlatformsText) {
  struct Case {
    const char* name;
    // Runs just before the call of its case, because the cases need different backends.
    std::function<void()> arrange;
    QString text;
  };
  const quint16 refused = LoopbackHttpServer::refusedPort();
  // The first case leaves the backend pointing at the refused port, so the second has to build it
  // anew for the server. There, 4096 is far more than the 50 bytes handed over, and the transfer
  // breaks before the body is complete.
  const Case cases[] = {
      {"refused port",
       [&] {
         backend = std::make_unique<SupabaseRESTBackend>(
             phone.platform(), QUrl(QStringLiteral("http://127.0.0.1:%1").arg(refused)), kKey);
       },
       QStringLiteral("未能连接到服务器。")},
      {"body cut off",
       [&] {
         backend = std::make_unique<SupabaseRESTBackend>(phone.platform(), server.url(QString()), kKey);
         server.setScript(LoopbackHttpServer::cutOff(200, 4096, rowsBody({"a"}).left(50)));
       },
       QStringLiteral("网络连接已中断。")},
  };
  for (const Case& c : cases) {
    c.arrange();
    const auto result = wait(backend->syncMember(QStringLiteral("AB12"), QStringLiteral("me"), ownSnapshot()));
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(errorOf(result.failure()), CoupleSyncError::networkFailure(c.text)) << c.name;
    // The user sees the platform's text behind this fixed prefix; the error itself holds the text
    // without it.
    EXPECT_TRUE(result.errorDescription().startsWith(QStringLiteral("云端连接暂时波动："))) << c.name;
  }
}

TEST_F(SupabaseRESTBackendTest, UsesTheTwelveAndTwentySecondLimits) {
  const HttpSessionConfiguration& configuration = backend->session()->configuration();
  EXPECT_EQ(configuration.idleTimeout, 12);
  EXPECT_EQ(configuration.resourceTimeout, 20);
  // With redirects off, a 302 reaches the status mapping and becomes an error, as the
  // RedirectNotFollowed case expects.
  EXPECT_FALSE(configuration.followRedirects);

  // A server that accepts and never answers: 12 s without data end the call.
  server.setScript(LoopbackHttpServer::silent());
  CapturedTask<Result<RoomSyncResult>> silent(
      backend->syncMember(QStringLiteral("AB12"), QStringLiteral("me"), ownSnapshot()));
  // The clock must not move before the request has arrived, or the 11.9 seconds could pass before
  // the call is waiting for data.
  ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 1; }));
  phone.clock().advance(11.9);
  // Gives a timeout that fired too early the chance to finish the task; without this turn of the
  // loop the next check could pass by mistake.
  QCoreApplication::processEvents();
  EXPECT_FALSE(silent.done());
  // Brings the total to 12 seconds. The end of the call still travels through the event loop,
  // hence the pump after it.
  phone.clock().advance(0.1);
  ASSERT_TRUE(pumpUntil([&] { return silent.done(); }));
  ASSERT_FALSE(silent.result().ok());
  EXPECT_EQ(errorOf(silent.result().failure()), CoupleSyncError::networkFailure(QStringLiteral("请求超时。")));
  EXPECT_EQ(silent.result().errorDescription(), QStringLiteral("云端连接暂时波动：请求超时。"));
}

// Passes requests on and counts the response bytes that have arrived, so a test knows when data landed.
class ProgressCountingSession : public HttpSession {
 public:
  explicit ProgressCountingSession(std::unique_ptr<HttpSession> inner) : inner_(std::move(inner)) {}
  const HttpSessionConfiguration& configuration() const override { return inner_->configuration(); }
  QCoro::Task<HttpResult> send(HttpRequest request) override {
    // The lambda holds its own share of the counter, so a late report finds it even when this
    // session is gone. It replaces an onProgress set by the caller, and it stores the latest
    // number instead of adding, so the reports are taken as running totals.
    request.onProgress = [received = received_](qint64 bytes) { *received = bytes; };
    return inner_->send(std::move(request));
  }
  void cancelAll() override { inner_->cancelAll(); }
  qint64 received() const { return *received_; }

 private:
  std::unique_ptr<HttpSession> inner_;
  std::shared_ptr<qint64> received_ = std::make_shared<qint64>(0);
};

// The request starts at 0, one byte arrives at 10, the call is still open at 19.9 and ends at 20.
// The byte restarts the 12-second idle limit, which would then run out at 22, so an end at 20 can
// come only from the limit on the whole transfer.
TEST_F(SupabaseRESTBackendTest, DataEveryTenSecondsStillEndsAtTwentySecondsInAll) {
  // Uses the backend's own configuration, so the limits under test are the ones it really works
  // with.
  auto session =
      std::make_shared<ProgressCountingSession>(phone.http().create(SupabaseRESTBackend::sessionConfiguration()));
  SupabaseRESTBackend trickling(server.url(QString()), kKey, session, phone.clock());
  server.setScript(LoopbackHttpServer::chunkedHead(200));
  CapturedTask<Result<void>> task(trickling.deleteMyCloudData(QStringLiteral("AB12"), QStringLiteral("me")));
  ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 1; }));
  phone.clock().advance(10);
  // A single space with the chunked body left open: data has arrived, but the reply is unfinished.
  LoopbackHttpServer::writeChunk(*server.lastSocket(), " ");
  // Without this wait the clock could move on before the byte is noticed; the idle limit would
  // then still count from 0 and end the call at 12.
  ASSERT_TRUE(pumpUntil([&] { return session->received() == 1; }));
  phone.clock().advance(9.9);
  QCoreApplication::processEvents();
  EXPECT_FALSE(task.done());
  phone.clock().advance(0.1);
  ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
  ASSERT_FALSE(task.result().ok());
  EXPECT_EQ(errorOf(task.result().failure()), CoupleSyncError::networkFailure(QStringLiteral("请求超时。")));
}

TEST_F(SupabaseRESTBackendTest, ACallOutlivesTheBackendThatStartedIt) {
  server.setScript(LoopbackHttpServer::chunkedHead(200));
  CapturedTask<Result<RoomSyncResult>> task(
      backend->sendHug(QStringLiteral("AB12"), QStringLiteral("me"), QStringLiteral("n")));
  ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 1; }));
  // The request is under way here and its reply is still open. The suspended call has to own what
  // it needs afterwards, such as the device id for splitting the rows; a pointer back to the
  // backend would dangle.
  backend.reset();
  LoopbackHttpServer::writeChunk(*server.lastSocket(), rowsBody({"other"}));
  LoopbackHttpServer::endChunks(*server.lastSocket());
  ASSERT_TRUE(pumpUntil([&] { return task.done(); }));
  ASSERT_TRUE(task.result().ok());
  // The row's id is not the caller's, so it lands in the partner half, which shows that the device
  // id was still intact.
  EXPECT_TRUE(task.result().value().partnerSnapshot);
}

// The base address may have a path of its own and may end in a slash; either way there must be
// exactly one slash at the joint. Resolving /rest/v1/rpc as an absolute path against the base
// would drop /base.
TEST(SupabaseRESTBackend, AppendsTheRpcPathToTheBaseAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:54321", "http://127.0.0.1:54321/rest/v1/rpc/send_couple_hug"},
      {"http://127.0.0.1:54321/", "http://127.0.0.1:54321/rest/v1/rpc/send_couple_hug"},
      {"https://abc.supabase.co/base", "https://abc.supabase.co/base/rest/v1/rpc/send_couple_hug"},
      {"https://abc.supabase.co/base/", "https://abc.supabase.co/base/rest/v1/rpc/send_couple_hug"},
  };
  for (const auto& [base, expected] : cases)
    EXPECT_EQ(SupabaseRESTBackend::rpcURL(QUrl(base), QStringLiteral("send_couple_hug")).toString(), expected);
}

// Given the platform alone, the constructor takes address and key from BackendConfig. The
// expectations call the same accessors instead of repeating values, so they hold whatever the
// build is set to. The session it creates has the same two time limits as the one tested with the
// server.
TEST(SupabaseRESTBackend, TheAppsBackendComesFromTheBuildSettings) {
  FakePlatform phone;
  const SupabaseRESTBackend backend(phone.platform());
  EXPECT_EQ(backend.baseURL(), BackendConfig::supabaseURL());
  EXPECT_EQ(backend.publishableKey(), BackendConfig::publishableKey());
  EXPECT_EQ(backend.session()->configuration().idleTimeout, 12);
  EXPECT_EQ(backend.session()->configuration().resourceTimeout, 20);
}

}  // namespace
}  // namespace duovella
