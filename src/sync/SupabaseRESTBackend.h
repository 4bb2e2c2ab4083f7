#pragma once
// The room backend client: calls the backend's three remote procedures over HTTP and turns the
// member rows it answers with into the own and the partner's snapshot.

#include <QJsonObject>
#include <QList>
#include <QUrl>
#include <memory>

#include "platform/HttpSessionConfiguration.h"
#include "platform/Instant.h"
#include "sync/CoupleSyncBackend.h"
#include "sync/MemberRowDTO.h"

namespace duovella {

class Clock;
class HttpSession;
struct Platform;

class SupabaseRESTBackend : public CoupleSyncBackend {
 public:
  static constexpr double kRequestTimeout = 60;
  static constexpr double kIdleTimeout = 12;
  static constexpr double kResourceTimeout = 20;
  // A room's rows at the table's largest values take about 30 KB; a longer reply is refused unread.
  static constexpr qint64 kMaxReplyBytes = 256 * 1024;

  // The app's backend: BackendConfig's URL and key over a new session of the platform.
  explicit SupabaseRESTBackend(Platform& platform);
  // Another backend (tests, a local development backend) over a new session of the platform.
  SupabaseRESTBackend(Platform& platform, QUrl baseURL, QString publishableKey);
  // The clock gives "now" for rows whose update time does not parse; it must outlive every call.
  SupabaseRESTBackend(QUrl baseURL, QString publishableKey, std::shared_ptr<HttpSession> session, Clock& clock);

  // No data for 12 s or 20 s in all ends a request.
  static HttpSessionConfiguration sessionConfiguration();

  const QUrl& baseURL() const { return baseURL_; }
  const QString& publishableKey() const { return publishableKey_; }
  const std::shared_ptr<HttpSession>& session() const { return session_; }
  Clock& clock() const { return *clock_; }

  // A call may outlive this object: it keeps what it needs, the session included.
  QCoro::Task<Result<RoomSyncResult>> syncMember(QString roomCode, QString deviceId, VitalSnapshot snapshot) override;
  QCoro::Task<Result<RoomSyncResult>> sendHug(QString roomCode, QString deviceId, QString note) override;
  QCoro::Task<Result<void>> deleteMyCloudData(QString roomCode, QString deviceId) override;

  // The name shown for the partner: bounded as PartnerText::bounded does, trimmed, and "TA" instead
  // of an empty name or "我".
  static QString sanitizedPartnerDisplayName(const QString& name);
  // Trimmed and upper-cased, as every call sends it.
  static QString normalizedRoomCode(const QString& roomCode);
  // The last row of this device is the own one; the first row of another device is the partner.
  static RoomSyncResult splitRows(const QList<MemberRowDTO>& rows, const QString& myDeviceId, Instant now);
  static QUrl rpcURL(const QUrl& baseURL, const QString& functionName);
  // The parameters of "sync_couple_member"; absent when a number is not finite.
  static std::optional<QJsonObject> syncParameters(const QString& roomCode, const QString& deviceId,
                                                   const VitalSnapshot& snapshot);

 private:
  QUrl baseURL_;
  QString publishableKey_;
  std::shared_ptr<HttpSession> session_;
  Clock* clock_;
};

}  // namespace duovella
