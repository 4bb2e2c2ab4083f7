#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace duovella {

// The top-level keys of an RPC request body, once the body is known to be one well-formed JSON object.
class RequestBody {
 public:
  // Nesting deeper than this is refused before the body reaches the database.
  static constexpr std::size_t kMaxDepth = 128;

  // The body's keys, or nothing when it is not a single JSON object of valid UTF-8 within kMaxDepth.
  static std::optional<std::set<std::string>> objectKeys(std::string_view body);
};

}  // namespace duovella
