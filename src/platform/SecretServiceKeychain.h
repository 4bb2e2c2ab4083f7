#pragma once
// Keychain over the freedesktop Secret Service (libsecret). Each call waits a bounded time: the
// service may never answer, and then the call counts as failed. Secrets are never kept elsewhere.

#include <chrono>

#include "platform/Keychain.h"

namespace duovella {

class SecretServiceKeychain : public Keychain {
 public:
  explicit SecretServiceKeychain(std::chrono::milliseconds wait = std::chrono::milliseconds(1000));

  KeychainReadResult read(const KeychainItemKey& key) override;
  KeychainStatus add(const KeychainItemKey& key, const QByteArray& data, const QString& accessibility) override;
  KeychainStatus remove(const KeychainItemKey& key) override;

 private:
  std::chrono::milliseconds wait_;
};

}  // namespace duovella
