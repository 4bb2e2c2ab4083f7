/*
 * Answers keychain calls from a copy in memory while one worker thread makes the blocking
 * libsecret calls. start() queues a lookup for each item; its result comes back through
 * Worker::answer() to loaded() on the keychain's own thread, and the last result, or the end of
 * the wait, leads to finishLoad() and ready(). add() and remove() change known_ first and then
 * queue store() or clear(), so the worker never touches known_. The Worker is shared with its
 * thread and can outlive the keychain.
 */
#include "platform/SecretServiceKeychain.h"

#include <QDir>
#include <QStandardPaths>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Clock.h"

#undef signals
#include <libsecret/secret.h>

namespace duovella {

namespace {

const SecretSchema* schema() {
  // The names here must match those SecretServiceKeychain::attributes() produces, because
  // libsecret checks an attribute table against its schema. The null name ends the list.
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

// An item's attributes as UTF-8, owned by the job that uses them (which may outlive its caller).
struct Key {
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string service;

  // A table of borrowed strings, valid while this key lives.
  GHashTable* table() const {
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    // The table has no free functions and points into this key's strings, so the loop must bind by
    // reference: a copied pair would leave dangling pointers.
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

// GLib ends the process when its shared session-bus connection closes; a keychain call must not
// make a lost bus fatal for the whole app.
void keepProcessWhenBusCloses() {
  // The flag belongs to the connection GLib shares across the process, so it outlasts the
  // reference dropped here. A newly made shared connection starts with it on again, which is why
  // each lookup and clear sets it anew.
  GError* error = nullptr;
  if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)) {
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_object_unref(bus);
  }
  if (error) g_error_free(error);
}

// ok tells whether the service answered at all; found has a meaning only when it did. Keeping them
// apart stops a failed call from passing for a missing item.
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
  // No value and no error is how libsecret reports that nothing matches.
  if (!value) return {true, false, {}};
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  // Copies by explicit length, so zero bytes in the secret survive, and does so before the unref
  // can free the buffer.
  Lookup result{true, true, QByteArray(bytes, qsizetype(length))};
  secret_value_unref(value);
  return result;
}

// Writes only after the service has confirmed that no such item exists: libsecret would replace a
// match, while add() must leave one alone. If the lookup fails, nothing is written.
void store(const Key& key, const QByteArray& data) {
  const Lookup existing = lookup(key);
  if (!existing.ok || existing.found) return;
  SecretValue* value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
  GError* error = nullptr;
  const std::string label = "Duovella " + key.service;
  GHashTable* attributes = key.table();
  secret_password_storev_binary_sync(schema(), attributes, SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr,
                                     &error);
  g_hash_table_unref(attributes);
  secret_value_unref(value);
  if (error) g_error_free(error);
}

void clear(const Key& key) {
  keepProcessWhenBusCloses();
  GError* error = nullptr;
  GHashTable* attributes = key.table();
  secret_password_clearv_sync(schema(), attributes, nullptr, &error);
  g_hash_table_unref(attributes);
  if (error) g_error_free(error);
}

}  // namespace

// One thread that runs the blocking libsecret calls in order. It is detached: a service that never
// answers holds only this thread, and the app can still quit. Results go back through `receiver`,
// which the keychain clears when it goes.
struct SecretServiceKeychain::Worker {
  std::mutex mutex;
  // Serves two waiters: run() waits for a job, the destructor for an idle worker. Each checks its
  // own condition after waking.
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool running = false;
  // Covers the job already taken off the queue; an empty queue alone would not show that the last
  // write has finished.
  bool busy = false;
  bool stopping = false;
  QObject* receiver = nullptr;

  void enqueue(std::function<void()> job) {
    {
      const std::lock_guard lock(mutex);
      jobs.push_back(std::move(job));
    }
    wake.notify_all();
  }

  static void run(const std::shared_ptr<Worker>& self) {
    std::unique_lock lock(self->mutex);
    while (true) {
      self->wake.wait(lock, [&] { return self->stopping || !self->jobs.empty(); });
      // Reached with an empty queue only when stopping, so jobs still queued at shutdown are
      // worked off first.
      if (self->jobs.empty()) return;
      std::function<void()> job = std::move(self->jobs.front());
      self->jobs.pop_front();
      self->busy = true;
      // The job may block for as long as the service does, so the mutex is free meanwhile for
      // enqueue() and for the destructor's timed wait.
      lock.unlock();
      job();
      lock.lock();
      self->busy = false;
      self->wake.notify_all();
    }
  }

  void startThread(const std::shared_ptr<Worker>& self) {
    const std::lock_guard lock(mutex);
    if (running) return;
    running = true;
    // The captured shared_ptr keeps the Worker alive for the detached thread after the keychain
    // has let go of it.
    std::thread([self] { run(self); }).detach();
  }

  // Hands `deliver` to the receiver's thread, unless the keychain is gone.
  void answer(std::function<void()> deliver) {
    // The destructor clears receiver under the same mutex, so the keychain cannot go between the
    // check and the post. The queued connection only posts, so `deliver` never runs with the lock
    // held.
    const std::lock_guard lock(mutex);
    if (receiver) QMetaObject::invokeMethod(receiver, std::move(deliver), Qt::QueuedConnection);
  }
};

SecretServiceKeychain::SecretServiceKeychain(Clock& clock, bool sessionBus, double waitSeconds, QString profile,
                                             QObject* parent)
    : QObject(parent),
      clock_(clock),
      sessionBus_(sessionBus),
      waitSeconds_(waitSeconds),
      profile_(std::move(profile)),
      worker_(std::make_shared<Worker>()) {
  worker_->receiver = this;
}

SecretServiceKeychain::~SecretServiceKeychain() {
  std::unique_lock lock(worker_->mutex);
  worker_->receiver = nullptr;
  worker_->stopping = true;
  worker_->wake.notify_all();
  // Writes still queued get the usual wait to reach the service before the app goes.
  if (worker_->running) {
    // wait_for releases the mutex while it sleeps, which lets the worker go on taking jobs. With a
    // wait of 1 second and a service stuck on the first of three writes, the destructor moves on
    // after that second: the first call stays with the detached thread and the other two are
    // dropped.
    worker_->wake.wait_for(lock, std::chrono::duration<double>(waitSeconds_),
                           [&] { return worker_->jobs.empty() && !worker_->busy; });
  }
  // A service that did not take them in time gets nothing more from this process.
  worker_->jobs.clear();
}

QString SecretServiceKeychain::defaultProfile() {
  const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
  // Resolves symbolic links, so two paths to one folder give one profile; it is empty while the
  // folder does not exist.
  const QString canonical = folder.canonicalPath();
  return canonical.isEmpty() ? folder.absolutePath() : canonical;
}

QMap<QString, QString> SecretServiceKeychain::attributes(const KeychainItemKey& key, const QString& profile) {
  return {{QStringLiteral("class"), key.itemClass},
          {QStringLiteral("service"), key.service},
          {QStringLiteral("account"), key.account},
          {QStringLiteral("profile"), profile}};
}

QString SecretServiceKeychain::id(const KeychainItemKey& key) {
  // The zero separators keep fields from running together: service "ab" with account "c" differs
  // from "a" with "bc". The profile is left out because it is the same for the whole keychain.
  return key.itemClass + QChar(0) + key.service + QChar(0) + key.account;
}

// Without a bus or with no items, ready() is emitted before this returns, so connect to it first.
void SecretServiceKeychain::start(const QList<KeychainItemKey>& items) {
  if (started_) return;
  started_ = true;
  if (!sessionBus_) {
    finishLoad();
    return;
  }
  worker_->startThread(worker_);
  for (const KeychainItemKey& item : items) {
    ++loading_;
    // Everything is captured by value, without `this`, because the job may run after the keychain
    // is gone.
    worker_->enqueue([worker = worker_, key = utf8(item, profile_), itemId = id(item)] {
      const Lookup found = lookup(key);
      std::optional<Known> result;
      // A failed lookup stays nullopt, so read() later reports failed and not itemNotFound.
      if (found.ok) result = Known{found.found, found.data};
      worker->answer([worker, itemId, result] {
        // Still alive: answer() delivers only while the keychain exists.
        if (auto* self = qobject_cast<SecretServiceKeychain*>(worker->receiver)) self->loaded(itemId, result);
      });
    });
  }
  if (loading_ == 0) {
    finishLoad();
    return;
  }
  // One wait covers all the items together, counted from here.
  clock_.callAfter(waitSeconds_, this, [this] {
    if (!ready_) finishLoad();
  });
}

void SecretServiceKeychain::loaded(const QString& itemId, std::optional<Known> result) {
  // What this process wrote meanwhile is newer than what the service had.
  if (result && !known_.contains(itemId)) known_.insert(itemId, *result);
  // Failed lookups count down too, or ready() would have to wait for the timeout. A result
  // arriving after the timeout still enters known_, so a read that said failed can succeed later.
  if (--loading_ == 0 && !ready_) finishLoad();
}

void SecretServiceKeychain::finishLoad() {
  if (ready_) return;
  ready_ = true;
  Q_EMIT ready();
}

KeychainReadResult SecretServiceKeychain::read(const KeychainItemKey& key) {
  if (!sessionBus_) return {KeychainStatus::failed, std::nullopt};
  const auto it = known_.constFind(id(key));
  if (it != known_.constEnd()) {
    if (!it->found) return {KeychainStatus::itemNotFound, std::nullopt};
    return {KeychainStatus::success, it->data};
  }
  // Nothing is known of the item: its lookup is still open, it failed, or the item was not among
  // those given to start().
  return {ready_ ? KeychainStatus::failed : KeychainStatus::pending, std::nullopt};
}

KeychainStatus SecretServiceKeychain::add(const KeychainItemKey& key, const QByteArray& data, const QString&) {
  if (!sessionBus_) return KeychainStatus::failed;
  const QString itemId = id(key);
  if (const auto it = known_.constFind(itemId); it != known_.constEnd() && it->found)
    return KeychainStatus::duplicateItem;
  // Recorded before the job is queued, so a read right after this sees the data. Success for an
  // item not yet loaded means only that this copy held none.
  known_.insert(itemId, Known{true, data});
  worker_->enqueue([key = utf8(key, profile_), data] { store(key, data); });
  return KeychainStatus::success;
}

KeychainStatus SecretServiceKeychain::remove(const KeychainItemKey& key) {
  if (!sessionBus_) return KeychainStatus::failed;
  const QString itemId = id(key);
  if (const auto it = known_.constFind(itemId); it != known_.constEnd() && !it->found)
    return KeychainStatus::itemNotFound;
  known_.insert(itemId, Known{false, {}});
  // The queue keeps call order, so a remove() followed by an add() clears the old item before
  // store() looks for one.
  worker_->enqueue([key = utf8(key, profile_)] { clear(key); });
  return KeychainStatus::success;
}

}  // namespace duovella
