#include "platform/SecretServiceKeychain.h"

#include <future>
#include <memory>
#include <thread>

#undef signals
#include <libsecret/secret.h>

namespace duovella {

namespace {

const SecretSchema* schema() {
  static const SecretSchema kSchema = {
      "com.ruvo.duovella.GenericPassword",
      SECRET_SCHEMA_NONE,
      {{"class", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &kSchema;
}

struct Key {
  std::string itemClass, service, account;
};

Key utf8(const KeychainItemKey& key) {
  return {key.itemClass.toStdString(), key.service.toStdString(), key.account.toStdString()};
}

// Runs a blocking libsecret call on its own thread and waits at most `wait` for it. A call that
// does not answer in time is left to finish on its own; it owns everything it touches.
template <typename T, typename F>
std::optional<T> bounded(std::chrono::milliseconds wait, F work) {
  auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
  std::future<T> future = task->get_future();
  std::thread([task]() { (*task)(); }).detach();
  if (future.wait_for(wait) != std::future_status::ready) return std::nullopt;
  return future.get();
}

// GLib ends the process when its shared session-bus connection closes; a keychain call must not
// make a lost bus fatal for the whole app.
void keepProcessWhenBusCloses() {
  GError* error = nullptr;
  if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)) {
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_object_unref(bus);
  }
  if (error) g_error_free(error);
}

struct Lookup {
  bool ok = false;
  bool found = false;
  QByteArray data;
};

Lookup lookup(const Key& key) {
  keepProcessWhenBusCloses();
  GError* error = nullptr;
  SecretValue* value = secret_password_lookup_binary_sync(schema(), nullptr, &error, "class", key.itemClass.c_str(),
                                                         "service", key.service.c_str(), "account",
                                                         key.account.c_str(), nullptr);
  if (error) {
    g_error_free(error);
    return {};
  }
  if (!value) return {true, false, {}};
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  Lookup result{true, true, QByteArray(bytes, qsizetype(length))};
  secret_value_unref(value);
  return result;
}

}  // namespace

SecretServiceKeychain::SecretServiceKeychain(std::chrono::milliseconds wait) : wait_(wait) {}

KeychainReadResult SecretServiceKeychain::read(const KeychainItemKey& keyIn) {
  const auto result = bounded<Lookup>(wait_, [key = utf8(keyIn)]() { return lookup(key); });
  if (!result || !result->ok) return {KeychainStatus::failed, std::nullopt};
  if (!result->found) return {KeychainStatus::itemNotFound, std::nullopt};
  return {KeychainStatus::success, result->data};
}

KeychainStatus SecretServiceKeychain::add(const KeychainItemKey& keyIn, const QByteArray& data,
                                          const QString& accessibility) {
  const auto result = bounded<KeychainStatus>(wait_, [key = utf8(keyIn), data]() {
    const Lookup existing = lookup(key);
    if (!existing.ok) return KeychainStatus::failed;
    if (existing.found) return KeychainStatus::duplicateItem;
    SecretValue* value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
    GError* error = nullptr;
    const std::string label = "Duovella " + key.service;
    const gboolean stored = secret_password_store_binary_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr, &error, "class", key.itemClass.c_str(),
        "service", key.service.c_str(), "account", key.account.c_str(), nullptr);
    secret_value_unref(value);
    if (error) g_error_free(error);
    return stored ? KeychainStatus::success : KeychainStatus::failed;
  });
  return result.value_or(KeychainStatus::failed);
}

KeychainStatus SecretServiceKeychain::remove(const KeychainItemKey& keyIn) {
  const auto result = bounded<KeychainStatus>(wait_, [key = utf8(keyIn)]() {
    keepProcessWhenBusCloses();
    GError* error = nullptr;
    const gboolean removed =
        secret_password_clear_sync(schema(), nullptr, &error, "class", key.itemClass.c_str(), "service",
                                   key.service.c_str(), "account", key.account.c_str(), nullptr);
    if (error) {
      g_error_free(error);
      return KeychainStatus::failed;
    }
    return removed ? KeychainStatus::success : KeychainStatus::itemNotFound;
  });
  return result.value_or(KeychainStatus::failed);
}

}  // namespace duovella
