#pragma once
// The secure item store: generic-password items found by class, service and account.

#include <QByteArray>
#include <QString>
#include <optional>

namespace duovella {

// `pending`: the keychain has not answered yet (it loads its items in the background); the item may
// or may not exist.
enum class KeychainStatus { success, itemNotFound, duplicateItem, failed, pending };

struct KeychainItemKey {
  QString itemClass;  // "genericPassword"
  QString service;
  QString account;
  bool operator==(const KeychainItemKey&) const = default;
};

struct KeychainReadResult {
  KeychainStatus status = KeychainStatus::failed;
  std::optional<QByteArray> data;  // present only when status is success
};

class Keychain {
 public:
  static inline const QString kGenericPassword = QStringLiteral("genericPassword");
  static inline const QString kAccessibleAfterFirstUnlockThisDeviceOnly =
      QStringLiteral("afterFirstUnlockThisDeviceOnly");

  virtual ~Keychain() = default;
  virtual KeychainReadResult read(const KeychainItemKey& key) = 0;
  // Fails with duplicateItem when an item with this key exists.
  virtual KeychainStatus add(const KeychainItemKey& key, const QByteArray& data, const QString& accessibility) = 0;
  // Deletes every item with this key; itemNotFound when there was none.
  virtual KeychainStatus remove(const KeychainItemKey& key) = 0;
};

}  // namespace duovella
