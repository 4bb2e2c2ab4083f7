#include "platform/testing/InMemoryKeychain.h"

namespace duovella {

KeychainReadResult InMemoryKeychain::read(const KeychainItemKey& key) {
  if (unavailable) return {KeychainStatus::failed, std::nullopt};
  if (pending) return {KeychainStatus::pending, std::nullopt};
  for (const Item& item : items_)
    if (item.key == key) return {KeychainStatus::success, item.data};
  return {KeychainStatus::itemNotFound, std::nullopt};
}

KeychainStatus InMemoryKeychain::add(const KeychainItemKey& key, const QByteArray& data, const QString& accessibility) {
  if (unavailable) return KeychainStatus::failed;
  for (const Item& item : items_)
    if (item.key == key) return KeychainStatus::duplicateItem;
  items_.append(Item{key, data, accessibility});
  return KeychainStatus::success;
}

KeychainStatus InMemoryKeychain::remove(const KeychainItemKey& key) {
  if (unavailable) return KeychainStatus::failed;
  const auto removed = items_.removeIf([&](const Item& item) { return item.key == key; });
  return removed > 0 ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

}  // namespace duovella
