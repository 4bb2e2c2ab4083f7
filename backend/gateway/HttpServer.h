#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GatewaySettings.h"

namespace duovella {

// One whole request as the handler sees it.
struct HttpRequest {
  // What kept the request from being read as it was sent; the handler answers and the connection is closed.
  enum class Problem { none, malformed, tooLarge, undecodable };

  Problem problem = Problem::none;
  std::string method;
  std::string path;  // percent-decoded, without the query
  std::string peer;  // the client's address as the socket has it (empty when that is unknown)
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;                                // with any Content-Encoding undone
  std::chrono::steady_clock::time_point received;  // when the last byte of it had arrived

  // The first header of that name (in any case) with a non-empty value.
  std::optional<std::string_view> header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool close = false;  // the connection ends after this answer
};

// HTTP/1.1 on 127.0.0.1 in which connections cost no thread while idle or still sending: a few event loops read
// and write, and a fixed number of worker threads run the handler on whole requests. Each connection has time
// limits (head, body rate, keep-alive idle) and the number of open connections is bounded.
class HttpServer {
 public:
  // Called on worker threads, several at once; for requests with a problem also on the event loops.
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  HttpServer(const GatewaySettings& settings, Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds 127.0.0.1:port (0 picks a free one); the bound port, or -1 when that fails.
  int bind(int port);
  // Serves until stop(); false when not bound.
  bool serve();
  bool serving() const;
  // Safe from any thread; serve() returns soon after.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace duovella
