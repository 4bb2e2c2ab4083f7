/*
 * Sends each operation as one JSON POST and reports trouble as a failed Result. The public
 * operations normalize the room code, build the parameters and pass them with an Endpoint to a
 * free coroutine. Both readRoom and deleteRow go through postRPC, which sorts transport failures,
 * error statuses and 2xx bodies; each then checks the body for the shape it expects. Room replies
 * continue through splitRows and snapshotOf, which undo the avatar token packing done in
 * syncParameters.
 */
#include "sync/SupabaseRESTBackend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

#include "model/BackendConfig.h"
#include "model/CoupleProfileStore.h"
#include "model/MascotAvatarStyle.h"
#include "model/PartnerText.h"
#include "model/SnapshotLimits.h"
#include "model/TextParsing.h"
#include "platform/Clock.h"
#include "platform/HttpSession.h"
#include "platform/HttpSessionFactory.h"
#include "platform/Platform.h"
#include "sync/PostgRESTErrorDTO.h"

namespace duovella {

namespace {

// Everything one call needs, copied so the call does not depend on the backend object.
struct Endpoint {
  QUrl baseURL;
  QString publishableKey;
  // Shared ownership keeps the session alive while a request is pending, even if the backend
  // object is gone by then.
  std::shared_ptr<HttpSession> session;
  // Not owned, and read only after the reply has arrived, so the clock has to live until the call
  // ends.
  Clock* clock;
};

Endpoint endpointOf(const SupabaseRESTBackend& backend) {
  return Endpoint{backend.baseURL(), backend.publishableKey(), backend.session(), &backend.clock()};
}

// An already settled call, for failures found before anything is sent.
template <typename T>
QCoro::Task<Result<T>> settled(Result<T> result) {
  // Gives a local refusal the same task type as a real request, so callers await both in the same
  // way.
  co_return result;
}

constexpr qsizetype kMaxServerMessageCharacters = 500;

// An error without a code equals none of these, so it stays an ordinary server message.
bool meansMissingSchema(const std::optional<QString>& code) {
  return code == QStringLiteral("PGRST202") || code == QStringLiteral("PGRST205") || code == QStringLiteral("42883");
}

// The one request path: the body of a 2xx answer, or the failure.
QCoro::Task<Result<QByteArray>> postRPC(Endpoint endpoint, QString functionName, QJsonObject body) {
  HttpRequest request;
  request.method = "POST";
  request.url = SupabaseRESTBackend::rpcURL(endpoint.baseURL, functionName);
  request.headers = {{"apikey", endpoint.publishableKey.toUtf8()},
                     {"Content-Type", "application/json"},
                     {"Accept", "application/json"}};
  request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
  request.timeout = SupabaseRESTBackend::kRequestTimeout;
  request.maxResponseBytes = SupabaseRESTBackend::kMaxReplyBytes;

  // The request is handed over whole, and the result is a named local because the code below keeps
  // a reference into it.
  const HttpResult result = co_await endpoint.session->send(std::move(request));
  if (result.isFailure()) co_return CoupleSyncError::networkFailure(result.failure().localizedDescription());
  const HttpResponse& response = result.response();
  // The transport reported no failure here, yet without a positive status there is nothing to
  // judge the answer by.
  if (response.status <= 0) co_return CoupleSyncError::networkFailure(QStringLiteral("未收到有效 HTTP 响应"));
  // The body is passed on undecoded because the callers expect different shapes: rows for a room
  // read, a bare boolean for a deletion.
  if (response.status >= 200 && response.status <= 299) co_return response.body;

  // A failing status need not come with the backend's own error object. A 502 with an HTML page,
  // for example, does not decode, so the user sees the status number instead.
  const std::optional<PostgRESTErrorDTO> error = PostgRESTErrorDTO::decode(response.body);
  if (!error)
    co_return CoupleSyncError::serverMessage(QStringLiteral("服务器返回状态码 ") + QString::number(response.status));
  // Tested before the message is used, so a backend that lacks the procedures gets its own error
  // rather than the raw server text.
  if (meansMissingSchema(error->code)) co_return CoupleSyncError::schemaNotInitialized();
  // Shown as it is, so bounded like any other text from outside.
  co_return CoupleSyncError::serverMessage(PartnerText::bounded(error->message, kMaxServerMessageCharacters));
}

// The arguments are taken by value because they must survive the suspension in the coroutine
// frame; myDeviceId is needed only once the reply is in.
QCoro::Task<Result<RoomSyncResult>> readRoom(Endpoint endpoint, QString functionName, QJsonObject body,
                                             QString myDeviceId) {
  const Result<QByteArray> reply = co_await postRPC(endpoint, std::move(functionName), std::move(body));
  if (!reply) co_return reply.failure();
  const std::optional<QList<MemberRowDTO>> rows = MemberRowDTO::decodeRows(reply.value());
  // One unreadable row fails the whole reply, so a partly decoded room is not mistaken for a
  // complete one. An empty array is no failure: both snapshots are then simply absent.
  if (!rows) co_return SyncFailure::decoding(QStringLiteral("member rows"));
  co_return SupabaseRESTBackend::splitRows(*rows, myDeviceId, endpoint.clock->now());
}

// A JSON boolean on its own; its value carries no meaning for the caller.
bool isBareBoolean(const QByteArray& body) {
  QJsonParseError error;
  // Wrapping the body in brackets lets a lone value parse as a document. "true" becomes "[true]"
  // and passes, an empty body becomes "[]" and fails on size, and "true,1" gives two elements and
  // fails too.
  const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
  return error.error == QJsonParseError::NoError && document.isArray() && document.array().size() == 1 &&
         document.array().first().isBool();
}

QCoro::Task<Result<void>> deleteRow(Endpoint endpoint, QJsonObject body) {
  QString functionName = QStringLiteral("delete_couple_member");
  const Result<QByteArray> reply = co_await postRPC(endpoint, std::move(functionName), std::move(body));
  if (!reply) co_return reply.failure();
  // A reply of false counts as success just as true does; only a body of another shape is an
  // error.
  if (!isBareBoolean(reply.value())) co_return SyncFailure::decoding(QStringLiteral("boolean"));
  co_return Result<void>();
}

// Copies a row field by field, except that the avatar text is a token holding three things: the
// style, the watch battery and the city weather. Each is decoded from the same shortened token.
VitalSnapshot snapshotOf(const MemberRowDTO& row, Instant now) {
  VitalSnapshot snapshot;
  // Cut before it is decoded, as the table would have refused a longer one.
  const QString token = PartnerText::bounded(row.avatarEmoji, PartnerText::kMaxTokenCharacters);
  const MascotAvatarStyle style = MascotAvatarStyle::from(token);
  snapshot.id = row.deviceId;
  snapshot.displayName = row.displayName;
  // Stores the plain style value, not the token, so the packed battery and weather do not end up
  // in the avatar field.
  snapshot.avatarEmoji = style.rawValue();
  snapshot.stressScore = row.stressScore;
  snapshot.hrvMilliseconds = row.hrvMs;
  snapshot.sleepHours = row.sleepHours;
  snapshot.deepSleepHours = row.deepSleepHours;
  snapshot.coreSleepHours = row.coreSleepHours;
  snapshot.remSleepHours = row.remSleepHours;
  snapshot.batteryPercent = row.batteryPercent;
  snapshot.isCharging = row.isCharging;
  snapshot.watchBatteryPercent = MascotAvatarStyle::decodeWatchBattery(token);
  snapshot.heartRateBPM = row.heartRateBpm;
  snapshot.restingHeartRateBPM = row.restingHrBpm;
  snapshot.todaySteps = row.todaySteps;
  snapshot.stepGoal = row.stepGoal;
  snapshot.lastHugSentAt = MemberRowDTO::parseISO8601(row.lastHugSentAt);
  snapshot.lastHugNote = row.lastHugNote;
  snapshot.cityWeather = MascotAvatarStyle::decodeCityWeather(token);
  // An update time that cannot be read becomes the time of this reply, so such a row looks freshly
  // updated.
  snapshot.updatedAt = MemberRowDTO::parseISO8601(row.updatedAt).value_or(now);
  // Limits come last, when all fields are filled in. For a partner, splitRows replaces the display
  // name after this point.
  return SnapshotLimits::bounded(std::move(snapshot));
}

}  // namespace

SupabaseRESTBackend::SupabaseRESTBackend(Platform& platform)
    : SupabaseRESTBackend(platform, BackendConfig::supabaseURL(), BackendConfig::publishableKey()) {}

// Both platform.http and platform.clock are dereferenced here, so they must be set. The
// configuration function is static and can therefore run before the object exists.
SupabaseRESTBackend::SupabaseRESTBackend(Platform& platform, QUrl baseURL, QString publishableKey)
    : SupabaseRESTBackend(std::move(baseURL), std::move(publishableKey),
                          std::shared_ptr<HttpSession>(platform.http->create(sessionConfiguration())),
                          *platform.clock) {}

SupabaseRESTBackend::SupabaseRESTBackend(QUrl baseURL, QString publishableKey, std::shared_ptr<HttpSession> session,
                                         Clock& clock)
    : baseURL_(std::move(baseURL)),
      publishableKey_(std::move(publishableKey)),
      session_(std::move(session)),
      clock_(&clock) {}

HttpSessionConfiguration SupabaseRESTBackend::sessionConfiguration() {
  HttpSessionConfiguration configuration;
  configuration.idleTimeout = kIdleTimeout;
  configuration.resourceTimeout = kResourceTimeout;
  // A 3xx answer is then not followed but reaches postRPC as a status outside 2xx and ends as a
  // failure.
  configuration.followRedirects = false;
  return configuration;
}

// The three operations prepare their request synchronously and hand the waiting to a free coroutine
// that owns copies of everything it needs, so no coroutine frame holds `this`. (g++ 12 destroys
// aggregate temporaries inside a co_await expression twice: name such values before awaiting.)
QCoro::Task<Result<RoomSyncResult>> SupabaseRESTBackend::syncMember(QString roomCode, QString deviceId,
                                                                    VitalSnapshot snapshot) {
  // Normalized before it is measured, so the length check sees the text that is sent: " ab12 "
  // counts as the four characters of "AB12".
  const QString code = normalizedRoomCode(roomCode);
  const qsizetype length = text::characterCount(code);
  if (length < CoupleProfileStore::kMinRoomCodeLength || length > CoupleProfileStore::kMaxRoomCodeLength)
    return settled<RoomSyncResult>(CoupleSyncError::invalidRoomCode());
  // Must run before deviceId is moved into readRoom below, as the parameters need their own copy
  // of it.
  std::optional<QJsonObject> parameters = syncParameters(code, deviceId, snapshot);
  if (!parameters) return settled<RoomSyncResult>(SyncFailure::serialization(QStringLiteral("a number is not finite")));
  return readRoom(endpointOf(*this), QStringLiteral("sync_couple_member"), std::move(*parameters), std::move(deviceId));
}

QCoro::Task<Result<RoomSyncResult>> SupabaseRESTBackend::sendHug(QString roomCode, QString deviceId, QString note) {
  QJsonObject parameters{{QStringLiteral("p_room_code"), normalizedRoomCode(roomCode)},
                         {QStringLiteral("p_device_id"), deviceId},
                         {QStringLiteral("p_note"), note}};
  // The device id serves twice: the backend gets it in the parameters, and readRoom uses it to
  // tell the own row from the partner's.
  return readRoom(endpointOf(*this), QStringLiteral("send_couple_hug"), std::move(parameters), std::move(deviceId));
}

QCoro::Task<Result<void>> SupabaseRESTBackend::deleteMyCloudData(QString roomCode, QString deviceId) {
  QJsonObject parameters{{QStringLiteral("p_room_code"), normalizedRoomCode(roomCode)},
                         {QStringLiteral("p_device_id"), deviceId}};
  return deleteRow(endpointOf(*this), std::move(parameters));
}

QString SupabaseRESTBackend::sanitizedPartnerDisplayName(const QString& name) {
  // The cut comes before the trim, so leading spaces use up part of the limit. A name of spaces
  // only ends up empty and becomes "TA".
  const QString trimmed = PartnerText::bounded(name, PartnerText::kMaxNameCharacters).trimmed();
  if (trimmed.isEmpty() || trimmed == QStringLiteral("我")) return QStringLiteral("TA");
  return trimmed;
}

QString SupabaseRESTBackend::normalizedRoomCode(const QString& roomCode) { return roomCode.trimmed().toUpper(); }

// With own device A and rows A1, B, A2, C, the result is A2 as the own snapshot and B as the
// partner; C is dropped. Ids must match exactly, including case.
RoomSyncResult SupabaseRESTBackend::splitRows(const QList<MemberRowDTO>& rows, const QString& myDeviceId, Instant now) {
  RoomSyncResult result;
  for (const MemberRowDTO& row : rows) {
    VitalSnapshot snapshot = snapshotOf(row, now);
    if (row.deviceId == myDeviceId) {
      result.myConfirmedSnapshot = std::move(snapshot);
    } else if (!result.partnerSnapshot) {
      // Starts again from the row's name, as the sanitizer applies its own bound; the own row
      // keeps its name without the "TA" replacement.
      snapshot.displayName = sanitizedPartnerDisplayName(row.displayName);
      result.partnerSnapshot = std::move(snapshot);
    }
  }
  return result;
}

QUrl SupabaseRESTBackend::rpcURL(const QUrl& baseURL, const QString& functionName) {
  QUrl url = baseURL;
  QString path = url.path();
  // Makes base paths with and without a final slash give the same address: an empty path leads to
  // "/rest/v1/rpc/name", and "/api" or "/api/" to "/api/rest/v1/rpc/name".
  if (!path.endsWith(u'/')) path += u'/';
  url.setPath(path + QStringLiteral("rest/v1/rpc/") + functionName);
  return url;
}

std::optional<QJsonObject> SupabaseRESTBackend::syncParameters(const QString& roomCode, const QString& deviceId,
                                                               const VitalSnapshot& s) {
  // JSON has no NaN or infinity, and Qt would write null in their place, so the call is refused
  // before anything is sent.
  for (const double value : {s.hrvMilliseconds, s.sleepHours, s.deepSleepHours, s.coreSleepHours, s.remSleepHours})
    if (!std::isfinite(value)) return std::nullopt;
  // Packs style, watch battery and weather into the one avatar parameter; snapshotOf has to be
  // able to decode whatever is written here.
  const QString token =
      MascotAvatarStyle::encodeCloudToken(MascotAvatarStyle::from(s.avatarEmoji), s.watchBatteryPercent, s.cityWeather);
  // PostgREST finds the function by these key names, so a renamed key that matches no function is
  // reported as a missing schema. Hug details and the update time are not sent.
  return QJsonObject{
      {QStringLiteral("p_room_code"), roomCode},
      {QStringLiteral("p_device_id"), deviceId},
      {QStringLiteral("p_display_name"), s.displayName},
      {QStringLiteral("p_avatar_emoji"), token},
      {QStringLiteral("p_stress_score"), s.stressScore},
      {QStringLiteral("p_hrv_ms"), s.hrvMilliseconds},
      {QStringLiteral("p_sleep_hours"), s.sleepHours},
      {QStringLiteral("p_deep_sleep_hours"), s.deepSleepHours},
      {QStringLiteral("p_core_sleep_hours"), s.coreSleepHours},
      {QStringLiteral("p_rem_sleep_hours"), s.remSleepHours},
      {QStringLiteral("p_battery_percent"), s.batteryPercent},
      {QStringLiteral("p_is_charging"), s.isCharging},
      {QStringLiteral("p_heart_rate_bpm"), s.heartRateBPM},
      {QStringLiteral("p_resting_hr_bpm"), s.restingHeartRateBPM},
      {QStringLiteral("p_today_steps"), s.todaySteps},
      {QStringLiteral("p_step_goal"), s.stepGoal},
  };
}

}  // namespace duovella
