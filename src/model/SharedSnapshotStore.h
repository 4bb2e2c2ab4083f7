#pragma once
// The snapshot bundle (own and partner snapshot, room code, device id, partner-connected flag) kept
// as JSON under "shared.bundle.v3"; the dashboard restores from it, the background sync and the
// notification-reply handler work from it.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "model/VitalSnapshot.h"
#include "platform/Instant.h"

namespace duovella {

struct Platform;

class SharedSnapshotStore {
 public:
  SharedSnapshotStore() = delete;

  static inline const QString kBundleKey = QStringLiteral("shared.bundle.v3");
  static inline const QString kDeviceIdKey = QStringLiteral("shared.device_id");

  struct SharedBundle {
    VitalSnapshot mySnapshot;
    VitalSnapshot partnerSnapshot;
    std::optional<QString> pairedRoomCode;
    QString deviceId;
    bool isPartnerConnected = false;

    bool operator==(const SharedBundle&) const = default;
    // Absent when a snapshot holds a non-finite number.
    std::optional<QByteArray> encode() const;
    static std::optional<SharedBundle> decode(const QByteArray& bytes);
  };

  // Writes the bundle and then the device id; writes nothing (and returns false) when the bundle
  // cannot be encoded.
  static bool saveBundle(const Platform& platform, const VitalSnapshot& mySnapshot,
                         const VitalSnapshot& partnerSnapshot, const std::optional<QString>& pairedRoomCode,
                         const QString& deviceId, bool isPartnerConnected);
  static std::optional<SharedBundle> loadBundle(const Platform& platform);
  // The stored own snapshot, else the placeholder.
  static VitalSnapshot loadMySnapshot(const Platform& platform);
  // The stored partner snapshot, else the demo partner.
  static VitalSnapshot loadPartnerSnapshot(const Platform& platform);
  // As stored, when it is not blank.
  static std::optional<QString> loadPairedRoomCode(const Platform& platform);
  static bool loadIsPartnerConnected(const Platform& platform);

  // The own snapshot used while none was stored yet.
  static VitalSnapshot placeholderMySnapshot(Instant now);
};

}  // namespace duovella
