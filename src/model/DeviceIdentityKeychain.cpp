/*
 * Settles on one identifier among three copies, a keychain item and two preference entries, and
 * spreads it to the others. resolvePersistentDeviceId() lets a readable keychain item win over the
 * mirrors. If the keychain was still loading then, reconcileWithKeychain() is the later step, and
 * there the mirror wins, so the identifier already handed out stays the same.
 */
#include "model/DeviceIdentityKeychain.h"

#include <QStringDecoder>

#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/RandomSource.h"

namespace duovella {

namespace {

std::optional<QString> nonEmptyText(Preferences& defaults, const QString& key) {
  const auto value = defaults.string(key);
  // An empty entry counts as missing, so it can never be returned as the identifier.
  if (!value || value->isEmpty()) return std::nullopt;
  return value;
}

}  // namespace

KeychainItemKey DeviceIdentityKeychain::itemKey() { return {Keychain::kGenericPassword, kService, kAccount}; }

QString DeviceIdentityKeychain::resolvePersistentDeviceId(const Platform& platform) {
  Preferences& defaults = *platform.preferences;
  bool pending = false;
  if (const auto stored = readFromKeychain(platform.keychain, pending)) {
    defaults.setString(kMirrorKey, *stored);
    defaults.setString(kSharedMirrorKey, *stored);
    return *stored;
  }
  // A keychain still loading is neither refilled nor overwritten now: it may hold this very id.
  const bool refillKeychain = !pending;
  // This mirror outranks the shared one: if the two differ, the shared one is overwritten.
  if (const auto mirror = nonEmptyText(defaults, kMirrorKey)) {
    if (refillKeychain) writeToKeychain(platform.keychain, *mirror);
    defaults.setString(kSharedMirrorKey, *mirror);
    return *mirror;
  }
  if (const auto shared = nonEmptyText(defaults, kSharedMirrorKey)) {
    if (refillKeychain) writeToKeychain(platform.keychain, *shared);
    defaults.setString(kMirrorKey, *shared);
    return *shared;
  }
  const QString created = platform.random->uuid().toString(QUuid::WithoutBraces).toLower();
  writeToKeychain(platform.keychain, created);
  defaults.setString(kMirrorKey, created);
  defaults.setString(kSharedMirrorKey, created);
  return created;
}

bool DeviceIdentityKeychain::hasStoredMirror(const Platform& platform) {
  Preferences& defaults = *platform.preferences;
  return nonEmptyText(defaults, kMirrorKey) || nonEmptyText(defaults, kSharedMirrorKey);
}

void DeviceIdentityKeychain::reconcileWithKeychain(const Platform& platform) {
  Preferences& defaults = *platform.preferences;
  std::optional<QString> inUse = nonEmptyText(defaults, kMirrorKey);
  // The mirrors are tried in the same order as when resolving, so this finds the identifier that
  // was returned there.
  if (!inUse) inUse = nonEmptyText(defaults, kSharedMirrorKey);
  if (!inUse) return;
  bool pending = false;
  const auto stored = readFromKeychain(platform.keychain, pending);
  // While pending, an empty result says nothing about the item. Otherwise a missing or unreadable
  // item compares unequal and is rewritten.
  if (pending || stored == inUse) return;
  // A failed keychain leaves the mirrors as the only copies; the write then fails as well.
  writeToKeychain(platform.keychain, *inUse);
}

std::optional<QString> DeviceIdentityKeychain::readFromKeychain(Keychain* keychain, bool& pending) {
  pending = false;
  if (!keychain) return std::nullopt;
  const KeychainReadResult result = keychain->read(itemKey());
  pending = result.status == KeychainStatus::pending;
  if (result.status != KeychainStatus::success || !result.data) return std::nullopt;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // decode() returns a lazy result; naming the type QString runs the conversion here, which
  // hasError() below depends on.
  const QString decoded = decoder.decode(*result.data);
  if (decoder.hasError()) return std::nullopt;
  const QString trimmed = decoded.trimmed();
  // A blank item is treated like a missing one, so the callers go on to the mirrors.
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

void DeviceIdentityKeychain::writeToKeychain(Keychain* keychain, const QString& value) {
  if (!keychain) return;
  // Failures are tolerated: the preference mirrors then carry the identifier.
  keychain->remove(itemKey());
  keychain->add(itemKey(), value.toUtf8(), Keychain::kAccessibleAfterFirstUnlockThisDeviceOnly);
}

}  // namespace duovella
