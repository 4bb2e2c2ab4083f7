#include "RoomGateway.h"

#include <httplib.h>
#include <libpq-fe.h>
#include <sys/socket.h>

#include <chrono>
#include <string_view>

#include "ConnectionPool.h"
#include "FunctionCatalogue.h"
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

RpcError databaseError(const PGresult* result) {
  RpcError error;
  error.code = field(result, PG_DIAG_SQLSTATE);
  error.message = field(result, PG_DIAG_MESSAGE_PRIMARY).value_or(PQresultErrorMessage(result));
  error.details = field(result, PG_DIAG_MESSAGE_DETAIL);
  error.hint = field(result, PG_DIAG_MESSAGE_HINT);
  error.status = error.code ? RpcError::statusForSqlState(*error.code) : 400;
  return error;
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

void answer(httplib::Response& response, const RpcError& error) {
  response.status = error.status;
  response.set_content(error.body(), kJson);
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

// BEGIN; SET LOCAL ROLE anon; the call; COMMIT — sent together, read back in order.
CallOutcome runCall(PGconn* connection, ConnectionPool::Lease& lease, const std::string& sql, const std::string& body,
                    bool withBody) {
  CallOutcome outcome;
  const std::optional<std::string> statement = preparedStatement(connection, lease, sql, withBody ? 1 : 0, outcome);
  if (!statement) return outcome;
  if (PQenterPipelineMode(connection) != 1) {
    outcome.connectionLost = true;
    return outcome;
  }
  const char* values[] = {body.c_str()};
  const bool sent =
      PQsendQueryParams(connection, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
      PQsendQueryParams(connection, "SET LOCAL ROLE anon", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
      PQsendQueryPrepared(connection, statement->c_str(), withBody ? 1 : 0, withBody ? values : nullptr, nullptr,
                          nullptr, 0) == 1 &&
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
  httplib::Server server;
  bool bound = false;
  int listeningSocket = -1;

  explicit Impl(GatewaySettings s) : settings(std::move(s)), pool(settings.databaseUrl, settings.poolSize) {}

  // Rereads the functions; the reason when the database could not be reached.
  std::optional<std::string> reloadCatalogue() {
    auto lease = pool.acquire(kPoolWait);
    if (!lease) return "no free database connection";
    std::string error;
    PGconn* connection = lease->connection(error);
    if (!connection) return error;
    if (!catalogue.load(connection, error)) {
      lease->discard();
      return error;
    }
    return std::nullopt;
  }

  // Key, path and method; the function name when the request may go on.
  std::optional<std::string> screen(const httplib::Request& request, httplib::Response& response) {
    if (!request.has_header("apikey")) {
      answer(response, gatewayError(401, std::nullopt, "No API key found in request"));
      return std::nullopt;
    }
    if (!sameKey(request.get_header_value("apikey"), settings.publishableKey)) {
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
      response.set_header("Allow", "POST");
      answer(response, gatewayError(405, "PGRST101", "Only POST requests are allowed on remote procedure calls"));
      return std::nullopt;
    }
    return std::string(path.substr(kRpcPrefix.size()));
  }

  // Requests without a body (GET, HEAD, OPTIONS) only ever get an error.
  void refuse(const httplib::Request& request, httplib::Response& response) { screen(request, response); }

  static RpcError notFound(const std::string& name, const std::set<std::string>& keys) {
    const std::string arguments = joined(keys);
    const std::string signature =
        keys.empty() ? "public." + name + " without parameters" : "public." + name + "(" + arguments + ")";
    return gatewayError(404, "PGRST202", "Could not find the function " + signature + " in the schema cache",
                        "Searched for the function public." + name +
                            (keys.empty() ? std::string(" without parameters") : " with parameters " + arguments) +
                            ", but no matches were found in the schema cache.");
  }

  void call(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
    // The body is read (at most maxBodyBytes of it, after any decompression) before anything is answered,
    // so that the next request on the connection starts where it should.
    std::string body;
    bool tooLarge = false;
    const bool read = reader([&](const char* data, std::size_t length) {
      if (body.size() + length > settings.maxBodyBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (tooLarge || response.status == 413) {
      response.set_header("Connection", "close");
      answer(response, gatewayError(413, std::nullopt, "The request body is too large"));
      return;
    }
    if (!read) {
      response.set_header("Connection", "close");
      answer(response, gatewayError(400, "PGRST102", "Empty or invalid json"));
      return;
    }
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

    auto lease = pool.acquire(kPoolWait);
    if (!lease) {
      answer(response, gatewayError(504, "PGRST003", "Timed out acquiring connection from connection pool."));
      return;
    }
    for (int attempt = 0;; ++attempt) {
      std::string connectError;
      PGconn* connection = lease->connection(connectError);
      if (!connection) {
        answer(response, gatewayError(503, "PGRST000", "Could not connect to the database", connectError));
        return;
      }
      CallOutcome outcome = runCall(connection, *lease, sql, body, !keys->empty());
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
      response.set_content(*outcome.json, kJson);
      return;
    }
  }
};

RoomGateway::RoomGateway(GatewaySettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {
  Impl* impl = impl_.get();
  httplib::Server& server = impl->server;
  const std::size_t threads = impl->settings.threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_payload_max_length(impl->settings.maxBodyBytes);
  // Headers and body go out in separate writes; without this, delayed ACKs stall every answer.
  server.set_tcp_nodelay(true);
  // httplib's default adds SO_REUSEPORT, which lets a second gateway share the port and take half the requests.
  server.set_socket_options([impl](int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    impl->listeningSocket = socket;
  });
  server.set_keep_alive_max_count(100000);
  server.set_keep_alive_timeout(5);
  server.set_read_timeout(10);
  server.set_write_timeout(10);
  // Every path and method lands in the same two handlers, which answer like PostgREST.
  const auto withBody = [impl](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader) { impl->call(request, response, reader); };
  const auto withoutBody = [impl](const httplib::Request& request, httplib::Response& response) {
    impl->refuse(request, response);
  };
  server.Post(".*", withBody);
  server.Put(".*", withBody);
  server.Patch(".*", withBody);
  server.Delete(".*", withBody);
  server.Get(".*", withoutBody);
  server.Options(".*", withoutBody);
  // Methods without a handler of their own (TRACE, CONNECT) would otherwise get a bare 400.
  server.set_pre_routing_handler([impl](const httplib::Request& request, httplib::Response& response) {
    static const std::set<std::string> routed = {"POST", "PUT", "PATCH", "DELETE", "GET", "HEAD", "OPTIONS"};
    if (routed.count(request.method)) return httplib::Server::HandlerResponse::Unhandled;
    impl->refuse(request, response);
    return httplib::Server::HandlerResponse::Handled;
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    answer(response, gatewayError(500, std::nullopt, "Internal gateway error"));
  });
  // Errors httplib answers on its own (unreadable requests, oversized headers) get a JSON body too.
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        // httplib keeps the connection after a request it could not read; the client is told to drop it,
        // since the rest of that request would be read as the next one.
        response.set_header("Connection", "close");
        const std::string message = response.status == 413 ? "The request body is too large" : "Bad request";
        answer(response, gatewayError(response.status, std::nullopt, message));
        return httplib::Server::HandlerResponse::Handled;
      }));
}

RoomGateway::~RoomGateway() { stop(); }

int RoomGateway::bind() {
  int port = impl_->settings.port;
  if (port == 0) {
    port = impl_->server.bind_to_any_port("127.0.0.1");
  } else if (!impl_->server.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  impl_->bound = port > 0;
  // httplib listens with a backlog of 5: a burst of new connections overflows it and some are reset.
  // Listening again on the bound socket only raises the backlog.
  if (impl_->bound && impl_->listeningSocket >= 0) ::listen(impl_->listeningSocket, SOMAXCONN);
  if (impl_->bound) impl_->reloadCatalogue();
  return impl_->bound ? port : -1;
}

bool RoomGateway::serve() { return impl_->bound && impl_->server.listen_after_bind(); }

bool RoomGateway::serving() const { return impl_->server.is_running(); }

void RoomGateway::stop() { impl_->server.stop(); }

}  // namespace duovella
