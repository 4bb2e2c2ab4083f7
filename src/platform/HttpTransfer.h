#pragma once
// One running request of a QtHttpSession: watches the reply and its time limits and settles once.

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <optional>

#include "platform/HttpRequest.h"
#include "platform/HttpResult.h"
#include "platform/HttpSessionConfiguration.h"
#include "platform/Instant.h"

class QNetworkAccessManager;

namespace duovella {

class Clock;

class HttpTransfer : public QObject {
  Q_OBJECT
 public:
  HttpTransfer(Clock& clock, HttpRequest request, const HttpSessionConfiguration& configuration);
  ~HttpTransfer() override;

  void start(QNetworkAccessManager& manager);
  // Ends the transfer now with this failure unless it has already settled.
  void fail(HttpFailure failure);

  bool settled() const { return result_.has_value(); }
  // Resumes `handle` on a later turn of the event loop once the transfer has settled.
  void resumeWhenSettled(std::coroutine_handle<> handle);
  HttpResult takeResult() { return std::move(*result_); }

 private:
  void settle(HttpResult result);
  void scheduleResume();
  void noteActivity();
  void checkIdle();
  void onFinished();
  bool exceedsLimit(qint64 bytes) const;

  Clock& clock_;
  HttpRequest request_;
  HttpSessionConfiguration configuration_;
  double idleLimit_;
  QPointer<QNetworkReply> reply_;
  Instant lastActivity_;
  std::optional<HttpResult> result_;
  std::coroutine_handle<> continuation_;
};

}  // namespace duovella
