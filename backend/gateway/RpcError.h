#pragma once

#include <optional>
#include <string>

namespace duovella {

// One failed call as the gateway answers it: an HTTP status and a PostgREST-style error body.
struct RpcError {
  int status = 400;
  std::optional<std::string> code;
  std::string message;
  std::optional<std::string> details;
  std::optional<std::string> hint;

  // The status PostgREST gives a database error of this SQLSTATE.
  static int statusForSqlState(const std::string& sqlState);

  // {"code":…,"details":…,"hint":…,"message":…}, absent parts as null, text kept as valid UTF-8.
  std::string body() const;
};

}  // namespace duovella
