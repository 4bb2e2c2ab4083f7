#pragma once
// The one identifier per phone that names its member row: kept in the keychain, mirrored under
// "duovella.device_id" and "shared.device_id" in the preferences.

#include <QString>
#include <optional>

#include "platform/Keychain.h"

namespace duovella {

struct Platform;

class DeviceIdentityKeychain {
 public:
  DeviceIdentityKeychain() = delete;

  static inline const QString kService = QStringLiteral("com.ruvo.duovella.device-identity");
  static inline const QString kAccount = QStringLiteral("primary_device_id");
  static inline const QString kMirrorKey = QStringLiteral("duovella.device_id");
  static inline const QString kSharedMirrorKey = QStringLiteral("shared.device_id");

  // The stored identifier (keychain first, then the two mirrors), or a new lower-case UUID; every
  // copy that is missing or differs is rewritten.
  static QString resolvePersistentDeviceId(const Platform& platform);

 private:
  static KeychainItemKey itemKey();
  static std::optional<QString> readFromKeychain(Keychain* keychain);
  static void writeToKeychain(Keychain* keychain, const QString& value);
};

}  // namespace duovella
