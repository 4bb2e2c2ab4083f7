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
  // copy that is missing or differs is rewritten. While the keychain has not answered yet, a
  // mirror serves without touching the keychain; reconcileWithKeychain() settles it later.
  static QString resolvePersistentDeviceId(const Platform& platform);
  // The keychain item of the identity, for a keychain that loads its items ahead.
  static KeychainItemKey itemKey();
  // Whether a mirror in the preferences holds an identifier: then a start needs no keychain answer.
  static bool hasStoredMirror(const Platform& platform);
  // Once the keychain has answered: the identifier in use (the first mirror) goes into the
  // keychain where it is missing or differs, so both agree from now on.
  static void reconcileWithKeychain(const Platform& platform);

 private:
  // The stored identifier, if any; `pending` tells whether the keychain has not answered yet.
  static std::optional<QString> readFromKeychain(Keychain* keychain, bool& pending);
  static void writeToKeychain(Keychain* keychain, const QString& value);
};

}  // namespace duovella
