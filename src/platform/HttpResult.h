#pragma once
// The outcome of one HTTP request: a complete answer or a transport failure.

#include <variant>

#include "platform/HttpFailure.h"
#include "platform/HttpResponse.h"

namespace duovella {

class HttpResult {
 public:
  HttpResult(HttpResponse response) : value_(std::move(response)) {}
  HttpResult(HttpFailure failure) : value_(std::move(failure)) {}

  bool isResponse() const { return std::holds_alternative<HttpResponse>(value_); }
  bool isFailure() const { return !isResponse(); }
  // Only valid when isResponse().
  const HttpResponse& response() const { return std::get<HttpResponse>(value_); }
  // Only valid when isFailure().
  const HttpFailure& failure() const { return std::get<HttpFailure>(value_); }

 private:
  std::variant<HttpResponse, HttpFailure> value_;
};

}  // namespace duovella
