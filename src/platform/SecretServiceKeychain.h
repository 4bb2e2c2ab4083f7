#pragma once
// Keychain over the freedesktop Secret Service (libsecret). Each call waits a bounded time: the
// service may never answer, and then the call counts as failed. Secrets are never kept elsewhere.
// The service serves the whole desktop session, so each item also names the profile it belongs
// to: two profiles on one desktop keep two device identities.

#include <QMap>
#include <QString>
#include <chrono>

#include "platform/Keychain.h"

namespace duovella {

class SecretServiceKeychain : public Keychain {
 public:
  explicit SecretServiceKeychain(std::chrono::milliseconds wait = std::chrono::milliseconds(1000),
                                 QString profile = defaultProfile());

  // This process's profile: the preferences' folder.
  static QString defaultProfile();
  // The attributes an item of `key` in `profile` is stored and found under.
  static QMap<QString, QString> attributes(const KeychainItemKey& key, const QString& profile);

  KeychainReadResult read(const KeychainItemKey& key) override;
  KeychainStatus add(const KeychainItemKey& key, const QByteArray& data, const QString& accessibility) override;
  KeychainStatus remove(const KeychainItemKey& key) override;

 private:
  std::chrono::milliseconds wait_;
  QString profile_;
};

}  // namespace duovella
