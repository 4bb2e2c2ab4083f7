/*
 * Lends connections by slot number. acquire takes a slot from free_ or queues a Waiter; when a
 * Lease ends, release hands its slot to the first waiter or back to free_. mutex_ guards both
 * lists, while a slot's connection belongs to its lease. Leases point into the pool, so they must
 * end before it does.
 */
#include "ConnectionPool.h"

#include <libpq-fe.h>

#include <algorithm>

namespace duovella {

ConnectionPool::ConnectionPool(std::string connectionString, std::size_t size)
    : connectionString_(std::move(connectionString)), slots_(size == 0 ? 1 : size) {
  // Size 3 gives {2, 1, 0}: slot 0 goes out first, and the slot released last is reused first.
  for (std::size_t slot = slots_.size(); slot > 0; --slot) free_.push_back(slot - 1);
}

ConnectionPool::~ConnectionPool() {
  for (Slot& slot : slots_) {
    if (slot.connection) PQfinish(slot.connection);
  }
}

std::optional<ConnectionPool::Lease> ConnectionPool::acquire(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!free_.empty() && waiters_.empty()) {
    const std::size_t slot = free_.back();
    free_.pop_back();
    return Lease(this, slot);
  }
  Waiter waiter;
  waiters_.push_back(&waiter);
  // The predicate is checked once more at the timeout, so a slot handed over at the last moment is
  // not lost.
  waiter.wake.wait_for(lock, timeout, [&] { return waiter.slot.has_value(); });
  if (!waiter.slot) {
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &waiter));
    return std::nullopt;
  }
  return Lease(this, *waiter.slot);
}

void ConnectionPool::release(std::size_t slot) {
  std::lock_guard lock(mutex_);
  if (waiters_.empty()) {
    free_.push_back(slot);
    return;
  }
  Waiter* first = waiters_.front();
  waiters_.pop_front();
  first->slot = slot;
  // Notified under the lock, because the Waiter sits on acquire's stack and may be gone once the
  // lock is free.
  first->wake.notify_one();
}

PGconn* ConnectionPool::open() const {
  PGconn* connection = PQconnectdb(connectionString_.c_str());
  if (!connection || PQstatus(connection) != CONNECTION_OK) {
    // libpq's object must be freed even when connecting failed.
    if (connection) PQfinish(connection);
    return nullptr;
  }
  // Time stamps go out in UTC whatever the server's default zone is.
  PGresult* result = PQexec(connection, "SET TimeZone TO 'UTC'");
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK && PQsetClientEncoding(connection, "UTF8") == 0;
  PQclear(result);
  if (!ok) {
    PQfinish(connection);
    return nullptr;
  }
  return connection;
}

// The source is emptied so that its destructor does not release the slot a second time.
ConnectionPool::Lease::Lease(Lease&& other) noexcept : pool_(other.pool_), slot_(other.slot_) { other.pool_ = nullptr; }

ConnectionPool::Lease::~Lease() {
  if (pool_) pool_->release(slot_);
}

PGconn* ConnectionPool::Lease::connection() {
  // The slot belongs to this lease alone, so it is touched without the pool's lock.
  PGconn*& connection = pool_->slots_[slot_].connection;
  if (connection && PQstatus(connection) != CONNECTION_OK) discard();
  if (!connection) connection = pool_->open();
  return connection;
}

void ConnectionPool::Lease::discard() {
  Slot& slot = pool_->slots_[slot_];
  if (slot.connection) PQfinish(slot.connection);
  slot.connection = nullptr;
  // Prepared statements end with their session, so the names must go too.
  slot.prepared.clear();
}

std::unordered_map<std::string, std::string>& ConnectionPool::Lease::prepared() {
  return pool_->slots_[slot_].prepared;
}

}  // namespace duovella
