#pragma once
// HttpSession over QNetworkAccessManager, with its time limits driven by the platform clock.

#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>

#include "platform/HttpSession.h"

namespace duovella {

class Clock;
class HttpTransfer;

class QtHttpSession : public HttpSession {
 public:
  // The clock must outlive every request sent through this session.
  QtHttpSession(Clock& clock, HttpSessionConfiguration configuration);
  ~QtHttpSession() override;
  QtHttpSession(const QtHttpSession&) = delete;
  QtHttpSession& operator=(const QtHttpSession&) = delete;

  const HttpSessionConfiguration& configuration() const override { return configuration_; }
  QCoro::Task<HttpResult> send(HttpRequest request) override;
  void cancelAll() override;

 private:
  Clock& clock_;
  HttpSessionConfiguration configuration_;
  QNetworkAccessManager manager_;
  QList<QPointer<HttpTransfer>> transfers_;
};

}  // namespace duovella
