#pragma once
// One HTTP request as handed to an HttpSession.

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

namespace duovella {

struct HttpRequest {
  QByteArray method = "GET";
  QUrl url;
  // Sent in this order, in addition to the transport's own headers (Host, Content-Length, ...).
  QList<std::pair<QByteArray, QByteArray>> headers;
  QByteArray body;
  // The request's own no-data limit; the shorter of this and the session's idle time-out applies.
  std::optional<double> timeout;
  // A response body larger than this ends the transfer with `responseTooLarge`.
  std::optional<qint64> maxResponseBytes;
  // Called on the main thread each time response bytes arrive, with the body bytes so far.
  std::function<void(qint64 received)> onProgress;
};

}  // namespace duovella
