#pragma once
// A keychain for tests: items in memory; can be switched to fail every call.

#include <QList>

#include "platform/Keychain.h"

namespace duovella {

class InMemoryKeychain : public Keychain {
 public:
  KeychainReadResult read(const KeychainItemKey& key) override;
  KeychainStatus add(const KeychainItemKey& key, const QByteArray& data, const QString& accessibility) override;
  KeychainStatus remove(const KeychainItemKey& key) override;

  struct Item {
    KeychainItemKey key;
    QByteArray data;
    QString accessibility;
  };
  const QList<Item>& items() const { return items_; }
  // Simulates a keychain that does not answer: every call fails and changes nothing.
  bool unavailable = false;
  // Simulates a keychain still loading: reads are pending; writes change the items as usual.
  bool pending = false;

 private:
  QList<Item> items_;
};

}  // namespace duovella
