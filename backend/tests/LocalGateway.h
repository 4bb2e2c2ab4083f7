#pragma once
// A gateway the test runs itself, on a free loopback port, for cases that must not disturb the shared one.

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <utility>

#include "RoomGateway.h"

namespace duovella::testing {

// Runs a RoomGateway on its own thread for the lifetime of the object.
class LocalGateway {
 public:
  explicit LocalGateway(GatewaySettings settings) : gateway_(std::move(settings)) {
    port_ = gateway_.bind();
    if (port_ > 0) {
      thread_ = std::thread([this] {
        gateway_.serve();
        finished_ = true;
      });
      while (!gateway_.serving() && !finished_) std::this_thread::yield();
    }
  }
  ~LocalGateway() {
    gateway_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LocalGateway(const LocalGateway&) = delete;
  LocalGateway& operator=(const LocalGateway&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  RoomGateway gateway_;
  int port_ = -1;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

// Settings of a test gateway on a free loopback port that takes `key` and reaches `databaseUrl`.
inline GatewaySettings testGatewaySettings(std::string key, std::string databaseUrl,
                                           std::size_t poolSize = GatewaySettings().poolSize,
                                           std::size_t threads = GatewaySettings().threads) {
  GatewaySettings settings;
  settings.port = 0;
  settings.publishableKey = std::move(key);
  settings.databaseUrl = std::move(databaseUrl);
  settings.poolSize = poolSize;
  settings.threads = threads;
  return settings;
}

}  // namespace duovella::testing
