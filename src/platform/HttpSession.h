#pragma once
// The app's HTTP client: sends requests under one configuration's time limits.

#include <qcoro/qcorotask.h>

#include "platform/HttpRequest.h"
#include "platform/HttpResult.h"
#include "platform/HttpSessionConfiguration.h"

namespace duovella {

class HttpSession {
 public:
  virtual ~HttpSession() = default;

  virtual const HttpSessionConfiguration& configuration() const = 0;

  // Sends the request and waits for the whole answer. Every call yields exactly one result,
  // always on a later turn of the event loop; destroying the session ends running requests with
  // a `cancelled` failure.
  virtual QCoro::Task<HttpResult> send(HttpRequest request) = 0;

  // Ends every running request with a `cancelled` failure; the session stays usable.
  virtual void cancelAll() = 0;
};

}  // namespace duovella
