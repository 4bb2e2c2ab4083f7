/*
 * Turns a function name and a JSON body into one HTTP request and its outcome into a plain struct.
 * call serialises the JSON for post, which adds the path and key header for send; entering at post
 * allows a body that is not valid JSON, entering at send other headers. A lost connection is
 * reported in the reply, not thrown.
 */
#pragma once
// A loopback HTTP client for the gateway's RPC endpoints.

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace duovella::testing {

// One answer of the gateway.
struct RpcReply {
  int status = 0;  // 0 when no HTTP answer came
  std::string body;
  std::string contentType;

  // Parsing does not throw: a body that is not JSON gives a discarded value, which is no object,
  // so message() and code() return an empty string.
  nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
  std::string message() const {
    const nlohmann::json parsed = json();
    return parsed.is_object() && parsed.contains("message") && parsed["message"].is_string()
               ? parsed["message"].get<std::string>()
               : "";
  }
  std::string code() const {
    const nlohmann::json parsed = json();
    return parsed.is_object() && parsed.contains("code") && parsed["code"].is_string()
               ? parsed["code"].get<std::string>()
               : "";
  }
};

// Sends requests to one gateway over its own keep-alive connection.
class RpcClient {
 public:
  RpcClient(const std::string& url, std::string key) : client_(url), key_(std::move(key)) {
    client_.set_connection_timeout(10);
    client_.set_read_timeout(60);
    client_.set_keep_alive(true);
    // Sends small requests at once instead of letting TCP hold them back to be merged.
    client_.set_tcp_nodelay(true);
  }

  RpcReply call(const std::string& function, const nlohmann::json& body) { return post(function, body.dump()); }

  RpcReply post(const std::string& function, const std::string& body) {
    return send("POST", "/rest/v1/rpc/" + function, body, {{"apikey", key_}});
  }

  RpcReply send(const std::string& method, const std::string& path, const std::string& body,
                const httplib::Headers& headers) {
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.headers = headers;
    request.body = body;
    if (!body.empty()) request.set_header("Content-Type", "application/json");
    RpcReply reply;
    if (auto result = client_.send(request)) {
      reply.status = result->status;
      reply.body = result->body;
      reply.contentType = result->get_header_value("Content-Type");
    } else {
      // status stays 0 here, so a check for any HTTP status fails and can print this text.
      reply.body = "transport error: " + httplib::to_string(result.error());
    }
    return reply;
  }

  httplib::Client& http() { return client_; }
  const std::string& key() const { return key_; }

 private:
  httplib::Client client_;
  std::string key_;
};

}  // namespace duovella::testing
