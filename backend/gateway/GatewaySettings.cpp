/*
 * Builds the gateway's settings from the environment and the command line. Each option starts with
 * its environment text, a flag replaces that text, and only the final text is parsed and
 * range-checked, so a flag can override a malformed variable. Options without text keep the
 * defaults of GatewaySettings. The first problem found ends the work with a message in `error`.
 */
#include "GatewaySettings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace duovella {

namespace {

// Accepts plain decimal digits only: "", "-1", " 80" and "80a" all fail, as does a number too
// large for size_t. `out` is written only on success, so a default already there survives a
// failure.
bool parseCount(std::string_view text, std::size_t minimum, std::size_t maximum, std::size_t& out) {
  std::size_t value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum) return false;
  out = value;
  return true;
}

}  // namespace

// This text is kept by hand, so a new flag or variable must be added here as well as in
// fromCommandLine.
const char* GatewaySettings::usage() {
  return "usage: duovella_room_gateway [--port N] [--database-url CONNINFO] [--pool-size N] [--threads N]\n"
         "                             [--max-body-bytes N] [--max-connections N] [--header-timeout-ms N]\n"
         "                             [--min-body-rate N] [--idle-timeout-ms N] [--ready-file PATH]\n"
         "The publishable key comes from DUOVELLA_GATEWAY_KEY (or --key-env NAME to read another variable).\n"
         "Environment: DUOVELLA_GATEWAY_PORT, DUOVELLA_GATEWAY_KEY, DUOVELLA_GATEWAY_DATABASE_URL,\n"
         "             DUOVELLA_GATEWAY_POOL_SIZE, DUOVELLA_GATEWAY_THREADS, DUOVELLA_GATEWAY_MAX_BODY_BYTES,\n"
         "             DUOVELLA_GATEWAY_MAX_CONNECTIONS, DUOVELLA_GATEWAY_HEADER_TIMEOUT_MS,\n"
         "             DUOVELLA_GATEWAY_MIN_BODY_RATE, DUOVELLA_GATEWAY_IDLE_TIMEOUT_MS\n";
}

// Help and errors both return nothing; `help` tells them apart, and `error` is left alone for
// help. Arguments are read left to right, so a bad one before --help is reported instead.
std::optional<GatewaySettings> GatewaySettings::fromCommandLine(int argc, const char* const* argv, std::string& error,
                                                                bool& help) {
  help = false;
  GatewaySettings settings;
  std::string keyVariable = "DUOVELLA_GATEWAY_KEY";
  struct Value {
    std::string name;
    std::optional<std::string> text;
  };
  // A variable set to an empty string still counts as given, so an empty numeric one is rejected
  // rather than replaced by the default.
  auto fromEnv = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  Value port{"port", fromEnv("DUOVELLA_GATEWAY_PORT")};
  Value database{"database-url", fromEnv("DUOVELLA_GATEWAY_DATABASE_URL")};
  Value pool{"pool-size", fromEnv("DUOVELLA_GATEWAY_POOL_SIZE")};
  Value threads{"threads", fromEnv("DUOVELLA_GATEWAY_THREADS")};
  Value body{"max-body-bytes", fromEnv("DUOVELLA_GATEWAY_MAX_BODY_BYTES")};
  Value connections{"max-connections", fromEnv("DUOVELLA_GATEWAY_MAX_CONNECTIONS")};
  Value headerTimeout{"header-timeout-ms", fromEnv("DUOVELLA_GATEWAY_HEADER_TIMEOUT_MS")};
  Value bodyRate{"min-body-rate", fromEnv("DUOVELLA_GATEWAY_MIN_BODY_RATE")};
  Value idleTimeout{"idle-timeout-ms", fromEnv("DUOVELLA_GATEWAY_IDLE_TIMEOUT_MS")};
  // This one can be set by flag only.
  Value ready{"ready-file", std::nullopt};
  // Pointers, so that the loop below writes into the named values that are read again afterwards.
  Value* flags[] = {&port,        &database,      &pool,     &threads,     &body,
                    &connections, &headerTimeout, &bodyRate, &idleTimeout, &ready};

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      return std::nullopt;
    }
    bool known = false;
    // Tries one flag against the current argument, as "--port 80" or "--port=80". It returns false
    // only when the value is missing; a flag that does not match returns true and leaves `known`
    // false. The two-part form moves the outer loop's `i` past the value, which is taken as it
    // stands even if it starts with "--".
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
        // A repeated flag overwrites the earlier text, so the last one wins.
        value->text = text;
        break;
      }
    }
    if (!known) {
      std::string text;
      // Names the variable that holds the key; the key itself cannot be passed as a flag value.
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

  // Each numeric value: its text, the allowed range, where it goes and how a bad one is reported.
  std::size_t number = 0;
  // Both start from the defaults, so writing them back below changes nothing when no text was
  // given.
  std::size_t headerMs = static_cast<std::size_t>(settings.headerTimeout.count());
  std::size_t idleMs = static_cast<std::size_t>(settings.idleTimeout.count());
  // The table refers to the settings' own fields, so parsing fills them directly. The minimum of 1
  // for the body rate matters because HttpServer divides by it.
  const struct {
    const Value& value;
    std::size_t minimum;
    std::size_t maximum;
    std::size_t& out;
    const char* error;
  } counts[] = {
      {port, 0, 65535, number, "port must be a number from 0 to 65535"},
      {pool, 1, 1000, settings.poolSize, "pool size must be a number from 1 to 1000"},
      {threads, 1, 4096, settings.threads, "threads must be a number from 1 to 4096"},
      {body, 1, std::size_t(1) << 30, settings.maxBodyBytes, "max body bytes must be a number from 1 to 1073741824"},
      {connections, 1, 1000000, settings.maxConnections, "max connections must be a number from 1 to 1000000"},
      {headerTimeout, 1, 3600000, headerMs, "header timeout must be a number of ms from 1 to 3600000"},
      {bodyRate, 1, std::size_t(1) << 30, settings.minBodyBytesPerSecond,
       "min body rate must be a number of bytes/s from 1 to 1073741824"},
      {idleTimeout, 1, 3600000, idleMs, "idle timeout must be a number of ms from 1 to 3600000"},
  };
  for (const auto& count : counts) {
    if (count.value.text && !parseCount(*count.value.text, count.minimum, count.maximum, count.out)) {
      error = count.error;
      return std::nullopt;
    }
  }
  // `number` is still 0 when no port was given, and 0 would mean a free port, so the default stays
  // unless there was text.
  if (port.text) settings.port = static_cast<int>(number);
  settings.headerTimeout = std::chrono::milliseconds(headerMs);
  settings.idleTimeout = std::chrono::milliseconds(idleMs);
  settings.readyFile = ready.text.value_or("");
  settings.databaseUrl = database.text.value_or("");
  if (settings.databaseUrl.empty()) {
    error = "no database: set DUOVELLA_GATEWAY_DATABASE_URL or pass --database-url";
    return std::nullopt;
  }
  // Read only after all the arguments, when the variable's name is final. An unset variable and an
  // empty one are both refused.
  settings.publishableKey = fromEnv(keyVariable.c_str()).value_or("");
  if (settings.publishableKey.empty()) {
    // The key itself is never printed, only where it was looked for.
    error = "no publishable key: set " + keyVariable;
    return std::nullopt;
  }
  return settings;
}

}  // namespace duovella
