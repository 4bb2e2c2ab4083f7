#include "platform/SecretServiceKeychain.h"

#include <QDir>
#include <QStandardPaths>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#undef signals
#include <libsecret/secret.h>

namespace duovella {

namespace {

const SecretSchema* schema() {
  static const SecretSchema kSchema = {"com.ruvo.duovella.GenericPassword",
                                       SECRET_SCHEMA_NONE,
                                       {{"class", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {"profile", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
  return &kSchema;
}

// An item's attributes as UTF-8, owned by the call that uses them (which may outlive its caller).
struct Key {
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string service;

  // A table of borrowed strings, valid while this key lives.
  GHashTable* table() const {
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    for (const auto& [name, value] : attributes)
      g_hash_table_insert(table, const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str()));
    return table;
  }
};

Key utf8(const KeychainItemKey& key, const QString& profile) {
  Key result;
  const QMap<QString, QString> attributes = SecretServiceKeychain::attributes(key, profile);
  for (auto it = attributes.begin(); it != attributes.end(); ++it)
    result.attributes.emplace_back(it.key().toStdString(), it.value().toStdString());
  result.service = key.service.toStdString();
  return result;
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
  GHashTable* attributes = key.table();
  SecretValue* value = secret_password_lookupv_binary_sync(schema(), attributes, nullptr, &error);
  g_hash_table_unref(attributes);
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

SecretServiceKeychain::SecretServiceKeychain(std::chrono::milliseconds wait, QString profile)
    : wait_(wait), profile_(std::move(profile)) {}

QString SecretServiceKeychain::defaultProfile() {
  const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
  const QString canonical = folder.canonicalPath();
  return canonical.isEmpty() ? folder.absolutePath() : canonical;
}

QMap<QString, QString> SecretServiceKeychain::attributes(const KeychainItemKey& key, const QString& profile) {
  return {{QStringLiteral("class"), key.itemClass},
          {QStringLiteral("service"), key.service},
          {QStringLiteral("account"), key.account},
          {QStringLiteral("profile"), profile}};
}

KeychainReadResult SecretServiceKeychain::read(const KeychainItemKey& keyIn) {
  const auto result = bounded<Lookup>(wait_, [key = utf8(keyIn, profile_)]() { return lookup(key); });
  if (!result || !result->ok) return {KeychainStatus::failed, std::nullopt};
  if (!result->found) return {KeychainStatus::itemNotFound, std::nullopt};
  return {KeychainStatus::success, result->data};
}

KeychainStatus SecretServiceKeychain::add(const KeychainItemKey& keyIn, const QByteArray& data,
                                          const QString& accessibility) {
  const auto result = bounded<KeychainStatus>(wait_, [key = utf8(keyIn, profile_), data]() {
    const Lookup existing = lookup(key);
    if (!existing.ok) return KeychainStatus::failed;
    if (existing.found) return KeychainStatus::duplicateItem;
    SecretValue* value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
    GError* error = nullptr;
    const std::string label = "Duovella " + key.service;
    GHashTable* attributes = key.table();
    const gboolean stored = secret_password_storev_binary_sync(schema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                               label.c_str(), value, nullptr, &error);
    g_hash_table_unref(attributes);
    secret_value_unref(value);
    if (error) g_error_free(error);
    return stored ? KeychainStatus::success : KeychainStatus::failed;
  });
  return result.value_or(KeychainStatus::failed);
}

KeychainStatus SecretServiceKeychain::remove(const KeychainItemKey& keyIn) {
  const auto result = bounded<KeychainStatus>(wait_, [key = utf8(keyIn, profile_)]() {
    keepProcessWhenBusCloses();
    GError* error = nullptr;
    GHashTable* attributes = key.table();
    const gboolean removed = secret_password_clearv_sync(schema(), attributes, nullptr, &error);
    g_hash_table_unref(attributes);
    if (error) {
      g_error_free(error);
      return KeychainStatus::failed;
    }
    return removed ? KeychainStatus::success : KeychainStatus::itemNotFound;
  });
  return result.value_or(KeychainStatus::failed);
}

}  // namespace duovella
