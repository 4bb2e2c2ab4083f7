/*
 * Runs the real REST client against a shared test backend and checks what comes back, as typed
 * results and, in the last test, as raw HTTP replies. A `Phone` joins a fake platform, a client
 * and a device id, so several members can meet in one room inside one process. Calls go through
 * `await`, which turns the event loop until the coroutine ends, so the steps of a test run
 * strictly one after another. Tests that store rows use a fresh room code, since a room holds two
 * members and a leftover row would take a place.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <memory>

#include "platform/HttpSession.h"
#include "platform/testing/FakePlatform.h"
#include "support/CapturedTask.h"
#include "support/EventLoop.h"
#include "support/TestBackend.h"
#include "sync/PostgRESTErrorDTO.h"
#include "sync/SupabaseRESTBackend.h"
#include "sync/SyncPrinters.h"

namespace duovella {
namespace {

using testing::CapturedTask;
using testing::pumpUntil;

// A room code no other run uses: 12 upper-case letters and digits.
QString freshRoomCode() { return QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper(); }

// Gives the 36-character form with hyphens. Rows are kept per room and device id, so each phone
// needs its own to count as a separate member.
QString freshDeviceId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Dividing by a double keeps the milliseconds as a fraction. Rows carry the server's time, so the
// tests compare them with this machine's clock and allow 300 seconds between the two.
double realNowUnix() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

VitalSnapshot snapshotNamed(const QString& name, qint64 stress, std::optional<qint64> watch = std::nullopt) {
  VitalSnapshot s;
  // Not the identity the backend uses: `syncMember` gets the device id separately, and the
  // confirmed snapshot comes back with that id.
  s.id = "me";
  s.displayName = name;
  s.avatarEmoji = "bunny";
  s.stressScore = stress;
  s.hrvMilliseconds = 44.25;
  s.sleepHours = 6.5;
  s.deepSleepHours = 1.25;
  s.coreSleepHours = 3.75;
  s.remSleepHours = 1.5;
  s.batteryPercent = 73;
  s.isCharging = true;
  s.watchBatteryPercent = watch;
  s.heartRateBPM = 77;
  s.restingHeartRateBPM = 61;
  s.todaySteps = 6543;
  s.stepGoal = 8000;
  return s;
}

// One phone: its own fake platform and a client of the shared test backend.
struct Phone {
  // `client` is built from `platform`, which works because members are initialised in the order
  // they are declared below.
  explicit Phone(const testing::TestBackend& backend)
      : deviceId(freshDeviceId()),
        client(std::make_unique<SupabaseRESTBackend>(platform.platform(), backend.baseUrl, backend.publishableKey)) {}
  // Must stay above `client`, so that it is built before it and destroyed after it.
  FakePlatform platform;
  QString deviceId;
  std::unique_ptr<SupabaseRESTBackend> client;
};

// Lets a plain test body wait for a coroutine. The network reply arrives through the event loop,
// so blocking without pumping it would never finish.
template <typename T>
T await(QCoro::Task<T> task) {
  CapturedTask<T> captured(std::move(task));
  EXPECT_TRUE(pumpUntil([&] { return captured.done(); }));
  return captured.result();
}

class RoomBackendIntegrationTest : public ::testing::Test {
 protected:
  // Uploads the snapshot under the phone's own device id and returns the room as the backend then
  // sees it: the own row and, if there is one, the partner's.
  Result<RoomSyncResult> sync(Phone& phone, const VitalSnapshot& snapshot, const QString& room) {
    return await(phone.client->syncMember(room, phone.deviceId, snapshot));
  }
  static CoupleSyncError errorOf(const SyncFailure& failure) {
    EXPECT_TRUE(failure.coupleSyncError()) << failure.localizedDescription().toStdString();
    return failure.coupleSyncError().value_or(CoupleSyncError::serverMessage(QStringLiteral("<none>")));
  }
};

TEST_F(RoomBackendIntegrationTest, TwoPhonesPairExchangeANoteAndLeave) {
  DUOVELLA_REQUIRE_TEST_BACKEND(backend);
  Phone a(backend), b(backend);
  const QString room = freshRoomCode();

  // The code goes in with leading spaces and in lower case, while later calls use it as generated.
  // B finds A in the room only if both spellings lead to the same one.
  const auto alone = sync(a, snapshotNamed(QStringLiteral("小满"), 35, 55), QStringLiteral("  ") + room.toLower());
  ASSERT_TRUE(alone.ok()) << alone.errorDescription().toStdString();
  ASSERT_TRUE(alone.value().myConfirmedSnapshot);
  EXPECT_EQ(alone.value().myConfirmedSnapshot->id, a.deviceId);
  EXPECT_EQ(alone.value().myConfirmedSnapshot->watchBatteryPercent, 55);
  EXPECT_FALSE(alone.value().partnerSnapshot);

  const auto paired = sync(b, snapshotNamed(QStringLiteral("我"), 62), room);
  ASSERT_TRUE(paired.ok()) << paired.errorDescription().toStdString();
  ASSERT_TRUE(paired.value().partnerSnapshot);
  const VitalSnapshot& seenByB = *paired.value().partnerSnapshot;
  // The partner's id comes in a form that cannot be used as that device.
  EXPECT_FALSE(seenByB.id.isEmpty());
  EXPECT_NE(seenByB.id, a.deviceId);
  EXPECT_EQ(seenByB.displayName, QStringLiteral("小满"));
  EXPECT_EQ(seenByB.avatarEmoji, "bunny");
  EXPECT_EQ(seenByB.watchBatteryPercent, 55);
  EXPECT_EQ(seenByB.stressScore, 35);
  EXPECT_EQ(seenByB.hrvMilliseconds, 44.25);
  EXPECT_EQ(seenByB.remSleepHours, 1.5);
  EXPECT_TRUE(seenByB.isCharging);
  EXPECT_EQ(seenByB.todaySteps, 6543);
  EXPECT_FALSE(seenByB.lastHugNote);
  // The gateway's time stamps parse: the row's time is the server's now, not the fake clock's.
  EXPECT_NEAR(seenByB.updatedAt.unixSeconds(), realNowUnix(), 300);

  const auto seenByA = sync(a, snapshotNamed(QStringLiteral("小满"), 36), room);
  ASSERT_TRUE(seenByA.ok());
  ASSERT_TRUE(seenByA.value().partnerSnapshot);
  // B uploaded the name "我" ("me"), which would mislead on A's screen, so A gets "TA" for it.
  EXPECT_EQ(seenByA.value().partnerSnapshot->displayName, "TA");

  // Brackets, Chinese text and angle brackets must come back unchanged, both in A's confirmed row
  // and in what B receives.
  const QString note = QStringLiteral("[ACTION_CARE_HUG] 抱抱你 <b>");
  // `sendHug` answers with the whole room, as a sync does, so the stored note and the partner can
  // be checked without another call.
  const auto sent = await(a.client->sendHug(room, a.deviceId, note));
  ASSERT_TRUE(sent.ok()) << sent.errorDescription().toStdString();
  ASSERT_TRUE(sent.value().myConfirmedSnapshot);
  EXPECT_EQ(sent.value().myConfirmedSnapshot->lastHugNote, note);
  EXPECT_TRUE(sent.value().partnerSnapshot);

  const auto received = sync(b, snapshotNamed(QStringLiteral("我"), 62), room);
  ASSERT_TRUE(received.ok());
  ASSERT_TRUE(received.value().partnerSnapshot);
  EXPECT_EQ(received.value().partnerSnapshot->lastHugNote, note);
  ASSERT_TRUE(received.value().partnerSnapshot->lastHugSentAt);
  EXPECT_NEAR(received.value().partnerSnapshot->lastHugSentAt->unixSeconds(), realNowUnix(), 300);
  // A later sync keeps the stored note.
  const auto again = sync(a, snapshotNamed(QStringLiteral("小满"), 40), room);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value().myConfirmedSnapshot->lastHugNote, note);

  EXPECT_TRUE(await(a.client->deleteMyCloudData(room, a.deviceId)).ok());
  // B's own row outlives A's departure: its sync still succeeds and merely finds no partner.
  const auto afterLeave = sync(b, snapshotNamed(QStringLiteral("我"), 62), room);
  ASSERT_TRUE(afterLeave.ok());
  EXPECT_FALSE(afterLeave.value().partnerSnapshot);
  // Deleting a row that is gone still succeeds.
  EXPECT_TRUE(await(a.client->deleteMyCloudData(room, a.deviceId)).ok());
  EXPECT_TRUE(await(b.client->deleteMyCloudData(room, b.deviceId)).ok());
}

TEST_F(RoomBackendIntegrationTest, AThirdDeviceIsTurnedAwayAndLeavesNoRow) {
  DUOVELLA_REQUIRE_TEST_BACKEND(backend);
  Phone a(backend), b(backend), c(backend);
  const QString room = freshRoomCode();
  ASSERT_TRUE(sync(a, snapshotNamed(QStringLiteral("甲"), 30), room).ok());
  ASSERT_TRUE(sync(b, snapshotNamed(QStringLiteral("乙"), 31), room).ok());

  const auto third = sync(c, snapshotNamed(QStringLiteral("丙"), 32), room);
  ASSERT_FALSE(third.ok());
  // Checks the typed error and then the text shown to the user, which for a server message is the
  // message itself with nothing added.
  EXPECT_EQ(errorOf(third.failure()),
            CoupleSyncError::serverMessage(QStringLiteral("这个配对码的房间已满（限 2 人）")));
  EXPECT_EQ(third.errorDescription(), QStringLiteral("这个配对码的房间已满（限 2 人）"));

  // B's partner is still the first device, so the refused sync neither replaced a member nor added
  // one.
  const auto forB = sync(b, snapshotNamed(QStringLiteral("乙"), 31), room);
  ASSERT_TRUE(forB.ok());
  ASSERT_TRUE(forB.value().partnerSnapshot);
  EXPECT_EQ(forB.value().partnerSnapshot->displayName, QStringLiteral("甲"));
  // The refused device cannot leave a note in the room either.
  const auto hug = await(c.client->sendHug(room, c.deviceId, QStringLiteral("hi")));
  ASSERT_FALSE(hug.ok());
  // Only the kind is compared here, so the wording of this refusal may change freely.
  EXPECT_EQ(errorOf(hug.failure()).kind(), CoupleSyncError::Kind::serverMessage);

  // The third device never got a row, so there are just two to delete.
  for (Phone* phone : {&a, &b}) EXPECT_TRUE(await(phone->client->deleteMyCloudData(room, phone->deviceId)).ok());
}

TEST_F(RoomBackendIntegrationTest, APartnerCannotActAsTheOtherMemberWithAnythingItWasSent) {
  DUOVELLA_REQUIRE_TEST_BACKEND(backend);
  Phone victim(backend), partner(backend);
  const QString room = freshRoomCode();
  ASSERT_TRUE(sync(victim, snapshotNamed(QStringLiteral("小满"), 35, 55), room).ok());
  // Sent before the partner joins, so the partner's first view already holds the note and its text
  // can be among those tried below.
  ASSERT_TRUE(await(victim.client->sendHug(room, victim.deviceId, QStringLiteral("[hug] 抱抱"))).ok());
  const auto seen = sync(partner, snapshotNamed(QStringLiteral("阿光"), 50), room);
  ASSERT_TRUE(seen.ok());
  ASSERT_TRUE(seen.value().partnerSnapshot);
  // Refers into `seen`, which has to live until `other.id` is compared at the end of the test.
  const VitalSnapshot& other = *seen.value().partnerSnapshot;

  // Every text the partner got about the victim, tried as the victim's device id on each call.
  QStringList taken = {other.id, other.displayName, other.avatarEmoji, other.lastHugNote.value_or(QString()), room};
  // An absent note or an empty field would give an empty id, which the backend refuses outright,
  // so trying it would show nothing. A null and an empty `QString` compare equal, so this removes
  // both.
  taken.removeAll(QString());
  for (const QString& id : taken) {
    // The answers are dropped on purpose: deleting a missing row also succeeds, so success proves
    // nothing. What counts is the state of the room afterwards.
    await(partner.client->deleteMyCloudData(room, id));
    await(partner.client->sendHug(room, id, QStringLiteral("[hug] 冒充")));
    await(partner.client->syncMember(room, id, snapshotNamed(QStringLiteral("冒充"), 90)));
  }

  // The victim is still in its room, with its own name and note, beside the same partner.
  const auto after = sync(victim, snapshotNamed(QStringLiteral("小满"), 35, 55), room);
  ASSERT_TRUE(after.ok()) << after.errorDescription().toStdString();
  ASSERT_TRUE(after.value().myConfirmedSnapshot);
  EXPECT_EQ(after.value().myConfirmedSnapshot->displayName, QStringLiteral("小满"));
  // This is the check that shows the row survived. The sync above uploads the name again but no
  // note, so a row deleted and made anew would have the right name and no note.
  EXPECT_EQ(after.value().myConfirmedSnapshot->lastHugNote, QStringLiteral("[hug] 抱抱"));
  ASSERT_TRUE(after.value().partnerSnapshot);
  EXPECT_EQ(after.value().partnerSnapshot->displayName, QStringLiteral("阿光"));
  // The partner still sees one steady id for the victim.
  const auto again = sync(partner, snapshotNamed(QStringLiteral("阿光"), 50), room);
  ASSERT_TRUE(again.ok());
  ASSERT_TRUE(again.value().partnerSnapshot);
  // The id shown for a partner must not change from one call to the next.
  EXPECT_EQ(again.value().partnerSnapshot->id, other.id);

  for (Phone* phone : {&victim, &partner})
    EXPECT_TRUE(await(phone->client->deleteMyCloudData(room, phone->deviceId)).ok());
}

TEST_F(RoomBackendIntegrationTest, TheBackendsValidationReachesTheUserAsServerMessages) {
  DUOVELLA_REQUIRE_TEST_BACKEND(backend);
  Phone a(backend);
  const QString room = freshRoomCode();

  // `call` makes the task instead of holding one, so each request starts only when the loop
  // reaches its case.
  struct Case {
    const char* name;
    std::function<QCoro::Task<Result<void>>()> call;
  };
  // Drops the room from a result, so that syncs and hugs fit the same `Case` as a delete. The task
  // is a by-value parameter and the lambda captures nothing, so the coroutine owns all it needs
  // while suspended.
  auto asVoid = [](QCoro::Task<Result<RoomSyncResult>> task) -> QCoro::Task<Result<void>> {
    const Result<RoomSyncResult> result = co_await std::move(task);
    if (!result.ok()) co_return result.failure();
    co_return Result<void>();
  };
  // 101 characters with a stress score of 30, which is accepted elsewhere, so only the length can
  // be the reason for a refusal.
  VitalSnapshot longName = snapshotNamed(QString(101, u'名'), 30);
  VitalSnapshot stressed = snapshotNamed(QStringLiteral("甲"), 30);
  stressed.stressScore = 1000;
  // The order matters for "note without a row": it holds only because each earlier sync for this
  // device was refused and stored nothing.
  const Case cases[] = {
      {"code with a symbol",
       [&] { return asVoid(a.client->syncMember(QStringLiteral("AB-12"), a.deviceId, stressed)); }},
      {"name too long", [&] { return asVoid(a.client->syncMember(room, a.deviceId, longName)); }},
      {"stress out of range", [&] { return asVoid(a.client->syncMember(room, a.deviceId, stressed)); }},
      {"empty device id", [&] { return asVoid(a.client->syncMember(room, QString(), snapshotNamed("甲", 30))); }},
      {"note without a row", [&] { return asVoid(a.client->sendHug(room, a.deviceId, QStringLiteral("hi"))); }},
      {"short code on send",
       [&] { return asVoid(a.client->sendHug(QStringLiteral("x"), a.deviceId, QStringLiteral("hi"))); }},
      {"short code on delete", [&] { return a.client->deleteMyCloudData(QStringLiteral("x"), a.deviceId); }},
  };
  for (const Case& c : cases) {
    const Result<void> result = await(c.call());
    ASSERT_FALSE(result.ok()) << c.name;
    const CoupleSyncError error = errorOf(result.failure());
    EXPECT_EQ(error.kind(), CoupleSyncError::Kind::serverMessage) << c.name;
    EXPECT_FALSE(error.message().isEmpty()) << c.name;
    // That prefix means "server returned status code": a message starting so would give the user a
    // bare number in place of the backend's reason.
    EXPECT_FALSE(error.message().startsWith(QStringLiteral("服务器返回状态码")))
        << c.name << ": " << error.message().toStdString();
  }
  // Nothing of the refused calls was stored.
  const auto room2 = sync(a, snapshotNamed(QStringLiteral("甲"), 30), room);
  ASSERT_TRUE(room2.ok());
  EXPECT_FALSE(room2.value().partnerSnapshot);
  EXPECT_FALSE(room2.value().myConfirmedSnapshot->lastHugNote);
  EXPECT_TRUE(await(a.client->deleteMyCloudData(room, a.deviceId)).ok());
}

TEST_F(RoomBackendIntegrationTest, AWrongKeyIsRefused) {
  DUOVELLA_REQUIRE_TEST_BACKEND(backend);
  // Built by hand because `Phone` takes the backend's valid key. The refused call stores nothing,
  // so there is no row to delete.
  FakePlatform phone;
  SupabaseRESTBackend client(phone.platform(), backend.baseUrl, backend.publishableKey + QStringLiteral("x"));
  const auto result = await(client.syncMember(freshRoomCode(), freshDeviceId(), snapshotNamed("甲", 30)));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(errorOf(result.failure()), CoupleSyncError::serverMessage(QStringLiteral("Invalid API key")));
}

TEST_F(RoomBackendIntegrationTest, TheGatewayAnswersInPostgRESTsDialect) {
  DUOVELLA_REQUIRE_TEST_BACKEND(backend);
  FakePlatform phone;
  // Sends raw requests past the client's methods but with the client's session settings, since the
  // client can't be made to send malformed calls.
  const std::unique_ptr<HttpSession> session = phone.http().create(SupabaseRESTBackend::sessionConfiguration());
  // An empty `code` or `message` means that field is not compared for the case, not that it must
  // be missing from the reply.
  struct Case {
    const char* name;
    QByteArray method;
    QString function;
    QByteArray key;
    QByteArray body;
    int status;
    std::optional<QString> code;
    std::optional<QString> message;
  };
  const QByteArray key = backend.publishableKey.toUtf8();
  // PostgREST finds a function by its name and argument names together, so an extra parameter
  // gives the same 404 and PGRST202 as an unknown function.
  const Case cases[] = {
      {"no key",
       "POST",
       "delete_couple_member",
       {},
       R"({"p_room_code":"AB12","p_device_id":"d"})",
       401,
       std::nullopt,
       QStringLiteral("No API key found in request")},
      {"unknown function", "POST", "drop_everything", key, "{}", 404, QStringLiteral("PGRST202"), std::nullopt},
      {"extra parameter", "POST", "delete_couple_member", key, R"({"p_room_code":"AB12","p_device_id":"d","x":1})", 404,
       QStringLiteral("PGRST202"), std::nullopt},
      {"not JSON", "POST", "delete_couple_member", key, "{", 400, QStringLiteral("PGRST102"), std::nullopt},
      {"wrong method", "GET", "delete_couple_member", key, {}, 405, QStringLiteral("PGRST101"), std::nullopt},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    request.method = c.method;
    request.url = SupabaseRESTBackend::rpcURL(backend.baseUrl, c.function);
    // With no key the header is left out entirely rather than sent empty, as the "no key" case
    // needs.
    if (!c.key.isEmpty()) request.headers.append(std::pair<QByteArray, QByteArray>("apikey", c.key));
    request.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    request.body = c.body;
    const HttpResult result = await(session->send(request));
    // An error status is still a response; this fails only when no HTTP answer came at all.
    ASSERT_TRUE(result.isResponse()) << c.name;
    EXPECT_EQ(result.response().status, c.status) << c.name;
    const auto error = PostgRESTErrorDTO::decode(result.response().body);
    ASSERT_TRUE(error) << c.name << ": " << result.response().body.constData();
    if (c.code) {
      EXPECT_EQ(error->code, c.code) << c.name;
    }
    if (c.message) {
      EXPECT_EQ(error->message, *c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace duovella
