#include "GatewaySettings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace duovella {

namespace {

bool parseCount(std::string_view text, std::size_t minimum, std::size_t maximum, std::size_t& out) {
  std::size_t value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum) return false;
  out = value;
  return true;
}

}  // namespace

const char* GatewaySettings::usage() {
  return "usage: duovella_room_gateway [--port N] [--database-url CONNINFO] [--pool-size N] [--threads N]\n"
         "                             [--max-body-bytes N] [--ready-file PATH]\n"
         "The publishable key comes from DUOVELLA_GATEWAY_KEY (or --key-env NAME to read another variable).\n"
         "Environment: DUOVELLA_GATEWAY_PORT, DUOVELLA_GATEWAY_KEY, DUOVELLA_GATEWAY_DATABASE_URL,\n"
         "             DUOVELLA_GATEWAY_POOL_SIZE, DUOVELLA_GATEWAY_THREADS, DUOVELLA_GATEWAY_MAX_BODY_BYTES\n";
}

std::optional<GatewaySettings> GatewaySettings::fromCommandLine(int argc, const char* const* argv, std::string& error,
                                                                bool& help) {
  help = false;
  GatewaySettings settings;
  std::string keyVariable = "DUOVELLA_GATEWAY_KEY";
  struct Value {
    std::string name;
    std::optional<std::string> text;
  };
  auto fromEnv = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  Value port{"port", fromEnv("DUOVELLA_GATEWAY_PORT")};
  Value database{"database-url", fromEnv("DUOVELLA_GATEWAY_DATABASE_URL")};
  Value pool{"pool-size", fromEnv("DUOVELLA_GATEWAY_POOL_SIZE")};
  Value threads{"threads", fromEnv("DUOVELLA_GATEWAY_THREADS")};
  Value body{"max-body-bytes", fromEnv("DUOVELLA_GATEWAY_MAX_BODY_BYTES")};
  Value ready{"ready-file", std::nullopt};
  Value* flags[] = {&port, &database, &pool, &threads, &body, &ready};

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      return std::nullopt;
    }
    bool known = false;
    auto takeValue = [&](std::string_view flag, std::string& out) {
      if (arg == flag) {
        if (i + 1 >= argc) {
          error = std::string(flag) + " needs a value";
          return false;
        }
        out = argv[++i];
        known = true;
        return true;
      }
      const std::string prefix = std::string(flag) + "=";
      if (arg.substr(0, prefix.size()) == prefix) {
        out = std::string(arg.substr(prefix.size()));
        known = true;
      }
      return true;
    };
    for (Value* value : flags) {
      std::string text;
      if (!takeValue("--" + value->name, text)) return std::nullopt;
      if (known) {
        value->text = text;
        break;
      }
    }
    if (!known) {
      std::string text;
      if (!takeValue("--key-env", text)) return std::nullopt;
      if (known) keyVariable = text;
    }
    if (!known) {
      // Only flag names are echoed: a stray value could be the key.
      error = arg.substr(0, 2) == "--" ? "unknown flag: " + std::string(arg.substr(0, arg.find('=')))
                                       : "unexpected argument #" + std::to_string(i);
      return std::nullopt;
    }
  }

  std::size_t number = 0;
  if (port.text) {
    if (!parseCount(*port.text, 0, 65535, number)) {
      error = "port must be a number from 0 to 65535";
      return std::nullopt;
    }
    settings.port = static_cast<int>(number);
  }
  if (pool.text) {
    if (!parseCount(*pool.text, 1, 1000, settings.poolSize)) {
      error = "pool size must be a number from 1 to 1000";
      return std::nullopt;
    }
  }
  if (threads.text) {
    if (!parseCount(*threads.text, 1, 4096, settings.threads)) {
      error = "threads must be a number from 1 to 4096";
      return std::nullopt;
    }
  }
  if (body.text) {
    if (!parseCount(*body.text, 1, std::size_t(1) << 30, settings.maxBodyBytes)) {
      error = "max body bytes must be a number from 1 to 1073741824";
      return std::nullopt;
    }
  }
  settings.readyFile = ready.text.value_or("");
  settings.databaseUrl = database.text.value_or("");
  if (settings.databaseUrl.empty()) {
    error = "no database: set DUOVELLA_GATEWAY_DATABASE_URL or pass --database-url";
    return std::nullopt;
  }
  settings.publishableKey = fromEnv(keyVariable.c_str()).value_or("");
  if (settings.publishableKey.empty()) {
    // The key itself is never printed, only where it was looked for.
    error = "no publishable key: set " + keyVariable;
    return std::nullopt;
  }
  return settings;
}

}  // namespace duovella
