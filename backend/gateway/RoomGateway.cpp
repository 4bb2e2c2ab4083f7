#include "RoomGateway.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string_view>

#include "ConnectionPool.h"
#include "FunctionCatalogue.h"
#include "HttpServer.h"
#include "RequestBody.h"
#include "RpcError.h"

namespace duovella {

namespace {

constexpr std::string_view kRpcPrefix = "/rest/v1/rpc/";
constexpr const char* kJson = "application/json; charset=utf-8";
// PostgreSQL truncates longer identifiers, so no callable function has a longer name.
constexpr std::size_t kMaxFunctionName = 63;
constexpr auto kPoolWait = std::chrono::seconds(10);
constexpr auto kCatalogueReloadAge = std::chrono::seconds(1);
// Each argument subset of each function is one statement; this bounds what a connection keeps.
constexpr std::size_t kMaxPreparedPerConnection = 256;
// What PostgREST sets for each call's transaction: the role, and the request's headers for the SQL to read.
constexpr const char* kRequestSettings =
    "select pg_catalog.set_config('role', 'anon', true), pg_catalog.set_config('request.headers', $1, true)";
// Failures of the database connection say what failed; libpq's own texts name the server's socket path.
constexpr const char* kNotAccepted = "The database server did not accept the connection";

std::string quoteIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  quoted += '"';
  return quoted;
}

std::string joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// Compares without stopping at the first difference, so timing tells nothing about the key.
bool sameKey(std::string_view given, std::string_view expected) {
  if (expected.empty()) return false;
  unsigned char difference = given.size() == expected.size() ? 0 : 1;
  for (std::size_t i = 0; i < given.size(); ++i) {
    difference |= static_cast<unsigned char>(given[i] ^ expected[i % expected.size()]);
  }
  return difference == 0;
}

// The statement for one call: the body is the only parameter; every name in the text comes from the catalogue.
std::string callStatement(const RpcFunction& function, const std::set<std::string>& keys) {
  std::string columns;
  std::string arguments;
  for (std::size_t i = 0; i < function.argumentNames.size(); ++i) {
    const std::string& name = function.argumentNames[i];
    if (!keys.count(name)) continue;
    if (!columns.empty()) {
      columns += ", ";
      arguments += ", ";
    }
    columns += quoteIdentifier(name) + " " + function.argumentTypes[i];
    arguments += quoteIdentifier(name) + " => _a." + quoteIdentifier(name);
  }
  std::string sql = function.returnsSet ? "select coalesce(pg_catalog.json_agg(_r), '[]')::text from "
                                        : "select pg_catalog.to_json(_r)::text from ";
  if (!columns.empty()) sql += "pg_catalog.jsonb_to_record($1::jsonb) as _a(" + columns + ") cross join lateral ";
  sql += "\"public\"." + quoteIdentifier(function.name) + "(" + arguments + ") as _r";
  return sql;
}

std::optional<std::string> field(const PGresult* result, int code) {
  const char* value = PQresultErrorField(result, code);
  if (!value) return std::nullopt;
  return std::string(value);
}

// What to say instead of the texts of an error PostgreSQL raises about its own disk, memory, files or insides,
// whose texts name files, memory contexts and the like; nothing for any other error.
std::optional<std::string> internalErrorText(const std::string& state) {
  if (state == "53100") return "The database is out of disk space";
  if (state == "53200") return "The database is out of memory";
  if (state.rfind("58", 0) == 0) return "The database had a system error";
  if (state.rfind("F0", 0) == 0) return "The database could not read its configuration";
  if (state.rfind("XX", 0) == 0) return "The database had an internal error";
  return std::nullopt;
}

RpcError databaseError(const PGresult* result) {
  RpcError error;
  error.code = field(result, PG_DIAG_SQLSTATE);
  error.status = error.code ? RpcError::statusForSqlState(*error.code) : 400;
  if (const std::optional<std::string> text = error.code ? internalErrorText(*error.code) : std::nullopt) {
    error.message = *text;
    return error;
  }
  error.message = field(result, PG_DIAG_MESSAGE_PRIMARY).value_or(PQresultErrorMessage(result));
  error.details = field(result, PG_DIAG_MESSAGE_DETAIL);
  error.hint = field(result, PG_DIAG_MESSAGE_HINT);
  return error;
}

// The request's headers as PostgREST hands them to SQL: names in lower case, the last of a repeated name winning.
// x-forwarded-for is the address the socket shows, whatever the client sent under that name.
std::string requestHeaders(const HttpRequest& request) {
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : request.headers) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    headers[lower] = value;
  }
  headers["x-forwarded-for"] = request.peer;
  return headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

RpcError gatewayError(int status, std::optional<std::string> code, std::string message,
                      std::optional<std::string> details = std::nullopt) {
  RpcError error;
  error.status = status;
  error.code = std::move(code);
  error.message = std::move(message);
  error.details = std::move(details);
  return error;
}

void answer(HttpResponse& response, const RpcError& error) {
  response.status = error.status;
  response.body = error.body();
  response.contentType = kJson;
}

bool takesBody(std::string_view method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// What one pipelined call produced.
struct CallOutcome {
  std::optional<std::string> json;
  std::optional<RpcError> error;
  bool began = false;           // BEGIN ran, so the call may have had effects
  bool connectionLost = false;  // the connection is unusable afterwards
};

// The name of `sql` prepared on this connection, preparing it on first use; nothing when that fails.
std::optional<std::string> preparedStatement(PGconn* connection, ConnectionPool::Lease& lease, const std::string& sql,
                                             int parameterCount, CallOutcome& outcome) {
  auto& prepared = lease.prepared();
  if (auto it = prepared.find(sql); it != prepared.end()) return it->second;
  if (prepared.size() >= kMaxPreparedPerConnection) {
    PQclear(PQexec(connection, "DEALLOCATE ALL"));
    prepared.clear();
  }
  const std::string name = "duovella_call_" + std::to_string(prepared.size() + 1);
  PGresult* result = PQprepare(connection, name.c_str(), sql.c_str(), parameterCount, nullptr);
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!ok) {
    if (PQstatus(connection) != CONNECTION_OK)
      outcome.connectionLost = true;
    else
      outcome.error = databaseError(result);
  }
  PQclear(result);
  if (!ok) return std::nullopt;
  prepared.emplace(sql, name);
  return name;
}

// BEGIN; role anon and the request's headers; the call; COMMIT — sent together, read back in order.
CallOutcome runCall(PGconn* connection, ConnectionPool::Lease& lease, const std::string& sql, const std::string& body,
                    bool withBody, const std::string& headers) {
  CallOutcome outcome;
  const std::optional<std::string> settings = preparedStatement(connection, lease, kRequestSettings, 1, outcome);
  if (!settings) return outcome;
  const std::optional<std::string> statement = preparedStatement(connection, lease, sql, withBody ? 1 : 0, outcome);
  if (!statement) return outcome;
  if (PQenterPipelineMode(connection) != 1) {
    outcome.connectionLost = true;
    return outcome;
  }
  const char* values[] = {body.c_str()};
  const char* headerValues[] = {headers.c_str()};
  const bool sent = PQsendQueryParams(connection, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
                    PQsendQueryPrepared(connection, settings->c_str(), 1, headerValues, nullptr, nullptr, 0) == 1 &&
                    PQsendQueryPrepared(connection, statement->c_str(), withBody ? 1 : 0, withBody ? values : nullptr,
                                        nullptr, nullptr, 0) == 1 &&
                    PQsendQueryParams(connection, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
                    PQpipelineSync(connection) == 1;
  if (!sent) {
    outcome.connectionLost = true;
    return outcome;
  }
  for (int step = 0; step < 4; ++step) {
    PGresult* result = PQgetResult(connection);
    if (!result) {
      outcome.connectionLost = true;
      return outcome;
    }
    const ExecStatusType status = PQresultStatus(result);
    if (step == 0 && status == PGRES_COMMAND_OK) outcome.began = true;
    if (status == PGRES_FATAL_ERROR && !outcome.error) outcome.error = databaseError(result);
    if (step == 2 && status == PGRES_TUPLES_OK && PQntuples(result) == 1) {
      outcome.json = PQgetisnull(result, 0, 0) ? std::string("null") : std::string(PQgetvalue(result, 0, 0));
    }
    PQclear(result);
    if (PQstatus(connection) != CONNECTION_OK) {
      outcome.connectionLost = true;
      return outcome;
    }
    // Each statement's results end with a null.
    while ((result = PQgetResult(connection)) != nullptr) PQclear(result);
  }
  PGresult* sync = PQgetResult(connection);
  const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
  PQclear(sync);
  if (!synced || PQexitPipelineMode(connection) != 1) {
    outcome.connectionLost = true;
    return outcome;
  }
  if (PQtransactionStatus(connection) != PQTRANS_IDLE) {
    PGresult* rollback = PQexec(connection, "ROLLBACK");
    PQclear(rollback);
    if (PQtransactionStatus(connection) != PQTRANS_IDLE) outcome.connectionLost = true;
  }
  if (outcome.error)
    outcome.json.reset();
  else if (!outcome.json)
    outcome.error = gatewayError(500, std::nullopt, "The function returned no result");
  return outcome;
}

}  // namespace

struct RoomGateway::Impl {
  GatewaySettings settings;
  ConnectionPool pool;
  FunctionCatalogue catalogue;
  HttpServer server;
  bool bound = false;

  explicit Impl(GatewaySettings s)
      : settings(std::move(s)),
        pool(settings.databaseUrl, settings.poolSize),
        server(settings, [this](const HttpRequest& request) { return handle(request); }) {}

  // Rereads the functions; what failed when the database could not be read.
  std::optional<std::string> reloadCatalogue() {
    auto lease = pool.acquire(kPoolWait);
    if (!lease) return "No free database connection";
    PGconn* connection = lease->connection();
    if (!connection) return kNotAccepted;
    std::string error;
    if (!catalogue.load(connection, error)) {
      lease->discard();
      return "The function catalogue could not be read";
    }
    return std::nullopt;
  }

  // Key, path and method; the function name when the request may go on.
  std::optional<std::string> screen(const HttpRequest& request, HttpResponse& response) {
    const std::optional<std::string_view> key = request.header("apikey");
    if (!key) {
      answer(response, gatewayError(401, std::nullopt, "No API key found in request"));
      return std::nullopt;
    }
    if (!sameKey(*key, settings.publishableKey)) {
      answer(response, gatewayError(401, std::nullopt, "Invalid API key"));
      return std::nullopt;
    }
    const std::string_view path = request.path;
    const bool rpcPath = path.size() > kRpcPrefix.size() && path.substr(0, kRpcPrefix.size()) == kRpcPrefix &&
                         path.find('/', kRpcPrefix.size()) == std::string_view::npos;
    if (!rpcPath) {
      answer(response, gatewayError(404, "PGRST125", "Invalid path specified in request URL"));
      return std::nullopt;
    }
    if (request.method != "POST") {
      response.headers.emplace_back("Allow", "POST");
      answer(response, gatewayError(405, "PGRST101", "Only POST requests are allowed on remote procedure calls"));
      return std::nullopt;
    }
    return std::string(path.substr(kRpcPrefix.size()));
  }

  // Every request, whole or not, is answered here the way PostgREST answers it.
  HttpResponse handle(const HttpRequest& request) {
    HttpResponse response;
    try {
      switch (request.problem) {
        case HttpRequest::Problem::tooLarge:
          response.close = true;
          answer(response, gatewayError(413, std::nullopt, "The request body is too large"));
          break;
        case HttpRequest::Problem::malformed:
          // The rest of that request would be read as the next one, so the connection ends.
          response.close = true;
          answer(response, gatewayError(400, std::nullopt, "Bad request"));
          break;
        case HttpRequest::Problem::undecodable:
          response.close = true;
          if (takesBody(request.method))
            answer(response, gatewayError(400, "PGRST102", "Empty or invalid json"));
          else
            answer(response, gatewayError(400, std::nullopt, "Bad request"));
          break;
        case HttpRequest::Problem::none:
          // Requests of other methods only ever get an error.
          if (takesBody(request.method))
            call(request, response);
          else
            screen(request, response);
          break;
      }
    } catch (...) {
      response = HttpResponse();
      answer(response, gatewayError(500, std::nullopt, "Internal gateway error"));
    }
    return response;
  }

  static RpcError notFound(const std::string& name, const std::set<std::string>& keys) {
    const std::string arguments = joined(keys);
    const std::string signature =
        keys.empty() ? "public." + name + " without parameters" : "public." + name + "(" + arguments + ")";
    return gatewayError(404, "PGRST202", "Could not find the function " + signature + " in the schema cache",
                        "Searched for the function public." + name +
                            (keys.empty() ? std::string(" without parameters") : " with parameters " + arguments) +
                            ", but no matches were found in the schema cache.");
  }

  // The body has been read whole (and decompressed) within the limit before this runs.
  void call(const HttpRequest& request, HttpResponse& response) {
    const std::string& body = request.body;
    const std::optional<std::string> screened = screen(request, response);
    if (!screened) return;
    const std::string& name = *screened;
    const std::optional<std::set<std::string>> keys = RequestBody::objectKeys(body);
    if (!keys) {
      answer(response, gatewayError(400, "PGRST102", "Empty or invalid json"));
      return;
    }
    if (name.size() > kMaxFunctionName) {
      answer(response, notFound(name, *keys));
      return;
    }
    std::optional<RpcFunction> function = catalogue.find(name, *keys);
    if (!function && catalogue.reloadDue(kCatalogueReloadAge)) {
      const std::optional<std::string> failure = reloadCatalogue();
      // Without any catalogue every function would look missing, which reads as an uninitialised schema.
      if (failure && !catalogue.loaded()) {
        answer(response, gatewayError(503, "PGRST000", "Could not connect to the database", *failure));
        return;
      }
      function = catalogue.find(name, *keys);
    }
    if (!function) {
      answer(response, notFound(name, *keys));
      return;
    }
    const std::string sql = callStatement(*function, *keys);

    // The wait for a connection counts from when the request had arrived, queueing for a worker included.
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - request.received);
    // One that has already waited that long in the queue is not run.
    auto lease = waited < kPoolWait ? pool.acquire(kPoolWait - waited) : std::nullopt;
    if (!lease) {
      answer(response, gatewayError(504, "PGRST003", "Timed out acquiring connection from connection pool."));
      return;
    }
    const std::string headers = requestHeaders(request);
    for (int attempt = 0;; ++attempt) {
      PGconn* connection = lease->connection();
      if (!connection) {
        answer(response, gatewayError(503, "PGRST000", "Could not connect to the database", kNotAccepted));
        return;
      }
      CallOutcome outcome = runCall(connection, *lease, sql, body, !keys->empty(), headers);
      if (outcome.connectionLost) {
        lease->discard();
        // A connection that died before BEGIN ran did nothing, so the call is safe to send again.
        if (!outcome.began && attempt == 0) continue;
        if (!outcome.error || !outcome.began) {
          answer(response, gatewayError(503, "PGRST001", "Database client error. Retrying the connection."));
          return;
        }
      }
      if (outcome.error) {
        answer(response, *outcome.error);
        return;
      }
      response.status = 200;
      response.body = std::move(*outcome.json);
      response.contentType = kJson;
      return;
    }
  }
};

RoomGateway::RoomGateway(GatewaySettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}

RoomGateway::~RoomGateway() { stop(); }

int RoomGateway::bind() {
  const int port = impl_->server.bind(impl_->settings.port);
  impl_->bound = port > 0;
  if (impl_->bound) impl_->reloadCatalogue();
  return port;
}

bool RoomGateway::serve() { return impl_->bound && impl_->server.serve(); }

bool RoomGateway::serving() const { return impl_->server.serving(); }

void RoomGateway::stop() { impl_->server.stop(); }

}  // namespace duovella
