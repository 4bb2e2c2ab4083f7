#include "model/SharedSnapshotStore.h"

#include <QJsonDocument>

#include "model/JsonFields.h"
#include "model/SnapshotLimits.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace duovella {

std::optional<QByteArray> SharedSnapshotStore::SharedBundle::encode() const {
  const auto mine = mySnapshot.toJson();
  const auto partner = partnerSnapshot.toJson();
  // Both snapshots are converted before the object is built, so a bundle with only one of them is
  // never produced.
  if (!mine || !partner) return std::nullopt;
  QJsonObject o;
  o.insert(QLatin1String("mySnapshot"), *mine);
  o.insert(QLatin1String("partnerSnapshot"), *partner);
  // Without a room code the key is left out rather than written as null.
  if (pairedRoomCode) o.insert(QLatin1String("pairedRoomCode"), *pairedRoomCode);
  o.insert(QLatin1String("deviceId"), deviceId);
  o.insert(QLatin1String("isPartnerConnected"), isPartnerConnected);
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<SharedSnapshotStore::SharedBundle> SharedSnapshotStore::SharedBundle::decode(const QByteArray& bytes) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  // Well-formed JSON whose top level is an array is turned down as well.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  SharedBundle b;
  using namespace json;
  // The chain stops at the first field that fails, and one failure discards the whole bundle, so a
  // half-filled b never leaves this function.
  const bool ok = required(o, "mySnapshot", b.mySnapshot, VitalSnapshot::fromJson) &&
                  required(o, "partnerSnapshot", b.partnerSnapshot, VitalSnapshot::fromJson) &&
                  optional(o, "pairedRoomCode", b.pairedRoomCode, asString) &&
                  required(o, "deviceId", b.deviceId, asString) &&
                  required(o, "isPartnerConnected", b.isPartnerConnected, asBool);
  if (!ok) return std::nullopt;
  // A bundle written before the limits existed may hold anything the backend sent.
  b.mySnapshot = SnapshotLimits::bounded(std::move(b.mySnapshot));
  // Limits are applied on reading, not in encode, so a loaded bundle can differ from the one that
  // was saved.
  b.partnerSnapshot = SnapshotLimits::bounded(std::move(b.partnerSnapshot));
  return b;
}

bool SharedSnapshotStore::saveBundle(const Platform& platform, const VitalSnapshot& mySnapshot,
                                     const VitalSnapshot& partnerSnapshot, const std::optional<QString>& pairedRoomCode,
                                     const QString& deviceId, bool isPartnerConnected) {
  // The values follow the field order of SharedBundle. The two snapshots share a type, so swapping
  // them would still compile.
  const SharedBundle bundle{mySnapshot, partnerSnapshot, pairedRoomCode, deviceId, isPartnerConnected};
  const auto bytes = bundle.encode();
  if (!bytes) return false;
  platform.preferences->setData(kBundleKey, *bytes);
  // The device id is stored twice, in the bundle and under its own key, where it can be read
  // without decoding the bundle. Both writes belong together to keep the copies equal.
  platform.preferences->setString(kDeviceIdKey, deviceId);
  return true;
}

std::optional<SharedSnapshotStore::SharedBundle> SharedSnapshotStore::loadBundle(const Platform& platform) {
  const auto bytes = platform.preferences->data(kBundleKey);
  if (!bytes) return std::nullopt;
  return SharedBundle::decode(*bytes);
}

VitalSnapshot SharedSnapshotStore::loadMySnapshot(const Platform& platform) {
  if (auto bundle = loadBundle(platform)) return bundle->mySnapshot;
  return placeholderMySnapshot(platform.clock->now());
}

// The result doesn't show whether it is the demo partner; a caller that must know has to use
// loadBundle.
VitalSnapshot SharedSnapshotStore::loadPartnerSnapshot(const Platform& platform) {
  if (auto bundle = loadBundle(platform)) return bundle->partnerSnapshot;
  return VitalSnapshot::demoPartnerNeva(platform.clock->now());
}

std::optional<QString> SharedSnapshotStore::loadPairedRoomCode(const Platform& platform) {
  const auto bundle = loadBundle(platform);
  // Trimming only serves the blank test: " AB12 " is returned with its spaces.
  if (!bundle || !bundle->pairedRoomCode || bundle->pairedRoomCode->trimmed().isEmpty()) return std::nullopt;
  return bundle->pairedRoomCode;
}

bool SharedSnapshotStore::loadIsPartnerConnected(const Platform& platform) {
  const auto bundle = loadBundle(platform);
  return bundle && bundle->isPartnerConnected;
}

// The avatar is a bare style name, one of the forms MascotAvatarStyle::from reads. Fields not set
// here keep the defaults of VitalSnapshot.
VitalSnapshot SharedSnapshotStore::placeholderMySnapshot(Instant now) {
  VitalSnapshot s;
  s.id = QStringLiteral("me");
  s.displayName = QStringLiteral("我");
  s.avatarEmoji = QStringLiteral("cloud");
  s.stressScore = 28;
  s.batteryPercent = 100;
  s.isCharging = false;
  s.stepGoal = 8000;
  s.updatedAt = now;
  return s;
}

}  // namespace duovella
