/*
 * Reads the callable functions from PostgreSQL's catalogue and picks the one that fits a call's
 * name and argument keys. load builds a new map without the lock and swaps it in under the
 * exclusive one, so find keeps answering from the old map during the query. A failed load changes
 * neither functions_ nor loadedAt_.
 */
#include "FunctionCatalogue.h"

#include <libpq-fe.h>

namespace duovella {

namespace {

// Input arguments only (modes in, inout, variadic); names and types come back as one row per argument.
constexpr const char* kCatalogueQuery = R"SQL(
select p.oid::text, p.proname::text, p.proretset, p.pronargdefaults,
       a.position, coalesce(a.name, ''), pg_catalog.format_type(a.type, null)
from pg_catalog.pg_proc p
join pg_catalog.pg_namespace n on n.oid = p.pronamespace
left join lateral (
  select k.position, p.proargnames[k.position] as name, k.type
  from unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) with ordinality as k(type, position)
  where coalesce(p.proargmodes[k.position], 'i') in ('i', 'b', 'v')
) a on true
where n.nspname = 'public' and p.prokind = 'f'
order by p.oid, a.position
)SQL";

}  // namespace

bool FunctionCatalogue::load(pg_conn* connection, std::string& error) {
  PGresult* result = PQexec(connection, kCatalogueQuery);
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    error = PQresultErrorMessage(result);
    PQclear(result);
    return false;
  }
  std::multimap<std::string, RpcFunction> functions;
  std::map<std::string, RpcFunction> byOid;
  // byOid sorts its keys as text ("10" before "9"), so the query's numeric order is kept here; it
  // decides which overload find tries first.
  std::vector<std::string> order;
  std::set<std::string> skipped;
  for (int row = 0; row < PQntuples(result); ++row) {
    const std::string oid = PQgetvalue(result, row, 0);
    // A function with three inputs spans three rows; only the first sets the fields that the rows
    // share.
    auto [it, inserted] = byOid.try_emplace(oid);
    RpcFunction& function = it->second;
    if (inserted) {
      order.push_back(oid);
      function.name = PQgetvalue(result, row, 1);
      function.returnsSet = PQgetvalue(result, row, 2)[0] == 't';
      function.defaultCount = static_cast<std::size_t>(std::stoul(PQgetvalue(result, row, 3)));
    }
    // The left join still gives such a function one row, so it is kept with empty argument lists.
    if (PQgetisnull(result, row, 4)) continue;  // no input arguments
    const std::string name = PQgetvalue(result, row, 5);
    // Functions with unnamed inputs cannot be called with named arguments.
    if (name.empty()) skipped.insert(oid);
    function.argumentNames.push_back(name);
    function.argumentTypes.push_back(PQgetvalue(result, row, 6));
  }
  PQclear(result);
  for (const std::string& oid : order) {
    if (skipped.count(oid)) continue;
    RpcFunction& function = byOid[oid];
    functions.emplace(function.name, std::move(function));
  }
  std::unique_lock lock(mutex_);
  functions_ = std::move(functions);
  loadedAt_ = std::chrono::steady_clock::now();
  return true;
}

std::optional<RpcFunction> FunctionCatalogue::find(const std::string& name, const std::set<std::string>& keys) const {
  std::shared_lock lock(mutex_);
  auto [begin, end] = functions_.equal_range(name);
  for (auto it = begin; it != end; ++it) {
    const RpcFunction& function = it->second;
    const std::size_t count = function.argumentNames.size();
    // With 3 arguments and 1 default, the first 2 are required. The min keeps the unsigned
    // subtraction from wrapping.
    const std::size_t required = count - std::min(function.defaultCount, count);
    std::size_t matched = 0;
    bool fits = true;
    for (std::size_t i = 0; i < count; ++i) {
      if (keys.count(function.argumentNames[i])) {
        ++matched;
      } else if (i < required) {
        fits = false;
        break;
      }
    }
    // Keys {a, b, x} against arguments a, b match only 2 of 3, so an unknown key rules the
    // function out. If several overloads fit, the first wins; the caller gets a copy that a later
    // load cannot change.
    if (fits && matched == keys.size()) return function;
  }
  return std::nullopt;
}

bool FunctionCatalogue::loaded() const {
  std::shared_lock lock(mutex_);
  return loadedAt_.has_value();
}

bool FunctionCatalogue::reloadDue(std::chrono::steady_clock::duration minimumAge) const {
  std::shared_lock lock(mutex_);
  // The steady clock keeps the age right when the system time is changed.
  return !loadedAt_ || std::chrono::steady_clock::now() - *loadedAt_ >= minimumAge;
}

}  // namespace duovella
