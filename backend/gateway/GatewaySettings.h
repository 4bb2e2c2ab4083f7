#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace duovella {

// What the room gateway listens on, which key it accepts and which database it calls.
struct GatewaySettings {
  int port = 54321;                        // 0 picks a free port
  std::string publishableKey;              // the apikey header every request must carry
  std::string databaseUrl;                 // libpq connection string of the login role
  std::size_t poolSize = 16;               // database connections
  std::size_t threads = 16;                // threads that run calls (a call waits in one for a database connection)
  std::size_t maxBodyBytes = 1024 * 1024;  // larger bodies get 413
  std::size_t maxConnections = 10000;      // open client connections; further ones are closed at once
  std::chrono::milliseconds headerTimeout{10000};  // a request's head must be in within this
  std::size_t minBodyBytesPerSecond = 1024;        // a body may take headerTimeout plus its length at this rate
  std::chrono::milliseconds idleTimeout{30000};    // a kept-alive connection with no request is closed after this
  std::string readyFile;                           // written with the bound port once listening (for scripts)

  // Settings from the environment (DUOVELLA_GATEWAY_*), overridden by command-line flags.
  // Nothing and a message in `error` when a value is missing or malformed; `help` set for --help.
  static std::optional<GatewaySettings> fromCommandLine(int argc, const char* const* argv, std::string& error,
                                                        bool& help);

  static const char* usage();
};

}  // namespace duovella
