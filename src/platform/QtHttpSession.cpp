#include "platform/QtHttpSession.h"

#include <coroutine>
#include <memory>

#include "platform/HttpTransfer.h"

namespace duovella {

namespace {

struct SettledAwaiter {
  HttpTransfer* transfer;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) { transfer->resumeWhenSettled(handle); }
  void await_resume() const noexcept {}
};

QCoro::Task<HttpResult> settledResult(std::unique_ptr<HttpTransfer> parameter) {
  // A local, not the parameter, so the transfer and its timers go as soon as the result is handed on.
  const std::unique_ptr<HttpTransfer> transfer = std::move(parameter);
  co_await SettledAwaiter{transfer.get()};
  co_return transfer->takeResult();
}

}  // namespace

QtHttpSession::QtHttpSession(Clock& clock, HttpSessionConfiguration configuration)
    : clock_(clock), configuration_(configuration) {
  manager_.setRedirectPolicy(configuration_.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                            : QNetworkRequest::ManualRedirectPolicy);
}

QtHttpSession::~QtHttpSession() { cancelAll(); }

void QtHttpSession::cancelAll() {
  const QList<QPointer<HttpTransfer>> running = std::exchange(transfers_, {});
  for (const QPointer<HttpTransfer>& transfer : running)
    if (transfer) transfer->fail(HttpFailure(HttpFailure::Kind::cancelled));
}

QCoro::Task<HttpResult> QtHttpSession::send(HttpRequest request) {
  // The transfer belongs to this call, not to the session, so it outlives a destroyed session.
  auto transfer = std::make_unique<HttpTransfer>(clock_, std::move(request), configuration_);
  transfers_.removeAll(QPointer<HttpTransfer>());
  transfers_.append(transfer.get());
  transfer->start(manager_);
  return settledResult(std::move(transfer));
}

}  // namespace duovella
