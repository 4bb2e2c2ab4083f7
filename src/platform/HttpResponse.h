#pragma once
// A complete HTTP answer: status, headers in wire order, the whole body.

#include <QByteArray>
#include <QList>
#include <utility>

namespace duovella {

struct HttpResponse {
  // 0 when the answer did not come from an HTTP server.
  int status = 0;
  QList<std::pair<QByteArray, QByteArray>> headers;
  QByteArray body;

  // The first header of that name (case-insensitive), or an empty value.
  QByteArray header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
      if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
  }
};

}  // namespace duovella
