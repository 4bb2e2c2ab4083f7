#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;

namespace duovella {

// A fixed number of database connections shared by the request threads, opened lazily and reopened when lost.
class ConnectionPool {
 public:
  // One borrowed slot; it goes back to the pool when the lease ends.
  class Lease {
   public:
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    ~Lease();

    // The open connection, connecting first when the slot has none or lost it; null when that fails
    // (libpq's reason is not kept: callers answer with a fixed text that names no server).
    pg_conn* connection();
    // Closes the slot's connection so that the next use opens a fresh one.
    void discard();
    // Statement names already prepared on this connection, by statement text; emptied with the connection.
    std::unordered_map<std::string, std::string>& prepared();

   private:
    friend class ConnectionPool;
    Lease(ConnectionPool* pool, std::size_t slot) : pool_(pool), slot_(slot) {}
    ConnectionPool* pool_;
    std::size_t slot_;
  };

  ConnectionPool(std::string connectionString, std::size_t size);
  ~ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // Waits up to `timeout` for a free slot.
  std::optional<Lease> acquire(std::chrono::milliseconds timeout);

 private:
  void release(std::size_t slot);
  pg_conn* open() const;

  struct Slot {
    pg_conn* connection = nullptr;
    std::unordered_map<std::string, std::string> prepared;
  };

  std::string connectionString_;
  std::vector<Slot> slots_;
  // A thread waiting for a slot; release hands slots to waiters in arrival order.
  struct Waiter {
    std::condition_variable wake;
    std::optional<std::size_t> slot;
  };

  std::vector<std::size_t> free_;
  std::deque<Waiter*> waiters_;
  std::mutex mutex_;
};

}  // namespace duovella
