#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

struct pg_conn;

namespace duovella {

// One callable function of the exposed schema as the catalogue describes it.
struct RpcFunction {
  std::string name;
  std::vector<std::string> argumentNames;  // input arguments, in declaration order
  std::vector<std::string> argumentTypes;  // their types as the catalogue spells them
  std::size_t defaultCount = 0;            // trailing arguments that may be left out
  bool returnsSet = false;
};

// The functions of schema public, read from pg_proc; calls are matched by name and argument names.
class FunctionCatalogue {
 public:
  // Reads the catalogue over `connection`; on failure keeps what it had and fills `error`.
  bool load(pg_conn* connection, std::string& error);

  // The function of that name whose arguments fit exactly the given keys (arguments with defaults may be left out).
  std::optional<RpcFunction> find(const std::string& name, const std::set<std::string>& keys) const;

  // Whether any load has succeeded.
  bool loaded() const;

  // Whether a reload is worth it now: never loaded, or the last one is older than `minimumAge`.
  bool reloadDue(std::chrono::steady_clock::duration minimumAge) const;

 private:
  mutable std::shared_mutex mutex_;
  std::multimap<std::string, RpcFunction> functions_;
  std::optional<std::chrono::steady_clock::time_point> loadedAt_;
};

}  // namespace duovella
