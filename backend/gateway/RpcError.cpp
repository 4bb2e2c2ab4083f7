/*
 * Maps SQLSTATE codes to HTTP statuses and renders an error as the JSON answer.
 */
#include "RpcError.h"

#include <nlohmann/json.hpp>

namespace duovella {

int RpcError::statusForSqlState(const std::string& sqlState) {
  // Must precede the P0 prefix test: P0001, a function's own RAISE EXCEPTION, gives 400, while
  // P0002 gives 500.
  if (sqlState == "P0001") return 400;
  if (sqlState.rfind("P0", 0) == 0) return 500;
  if (sqlState == "42883" || sqlState == "42P01") return 404;
  if (sqlState == "23505") return 409;
  if (sqlState == "42501") return 401;
  if (sqlState.rfind("08", 0) == 0 || sqlState.rfind("53", 0) == 0) return 503;
  if (sqlState == "57014") return 500;
  return 400;
}

std::string RpcError::body() const {
  auto text = [](const std::optional<std::string>& value) -> nlohmann::ordered_json {
    if (!value) return nullptr;
    return *value;
  };
  // The ordered type keeps the members in insertion order; an absent code, details or hint is
  // written as null, not left out.
  nlohmann::ordered_json object;
  object["code"] = text(code);
  object["details"] = text(details);
  object["hint"] = text(hint);
  object["message"] = message;
  // Names from the request may hold broken UTF-8; they are echoed with replacement characters.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace duovella
