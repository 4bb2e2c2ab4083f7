/*
 * Runs one HTTP exchange over a QNetworkReply and reduces its outcome to a single HttpResult.
 * After start(), the reply's signals and the clock's callbacks compete to end the transfer; the
 * first to do so detaches the reply and stores the result, and settled() makes later ones return
 * early. A waiting coroutine hands in its handle through resumeWhenSettled(), before or after that
 * moment, and is woken through the application's event queue.
 */
#include "platform/HttpTransfer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <cmath>

#include "platform/Clock.h"

namespace duovella {

namespace {

// NaN, infinity, zero and negative limits all become 0, which the code below reads as "no limit".
double positiveOrZero(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// The shorter limit wins, and a 0 leaves the other in force: session 60 with a request's 10 gives
// 10, 60 with 90 stays 60, 0 with 10 gives 10. Both 0 means no idle check.
double idleLimitOf(const HttpRequest& request, const HttpSessionConfiguration& configuration) {
  const double session = positiveOrZero(configuration.idleTimeout);
  const double own = request.timeout ? positiveOrZero(*request.timeout) : 0;
  if (session == 0) return own;
  if (own == 0) return session;
  return std::min(session, own);
}

// Failures of the connection itself, as opposed to an HTTP status that Qt also reports as an error.
bool isTransportError(QNetworkReply::NetworkError error) {
  // Connection and proxy errors lie below 200; content errors such as ContentNotFoundError (203)
  // lie above and accompany an HTTP status. The two protocol errors, 301 and 399, fall outside the
  // range and are named separately.
  const int code = int(error);
  return (code >= 1 && code < 200) || error == QNetworkReply::ProtocolUnknownError ||
         error == QNetworkReply::ProtocolFailure;
}

// The default branch also takes non-transport errors that arrived without an HTTP status, which
// onFinished() sends here too.
HttpFailure failureFor(QNetworkReply::NetworkError error, const QString& detail) {
  using Kind = HttpFailure::Kind;
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
      return HttpFailure(Kind::cannotConnect, detail);
    case QNetworkReply::RemoteHostClosedError:
      return HttpFailure(Kind::connectionLost, detail);
    case QNetworkReply::HostNotFoundError:
      return HttpFailure(Kind::hostNotFound, detail);
    case QNetworkReply::TimeoutError:
      return HttpFailure(Kind::timedOut, detail);
    // An abort made by this class does not arrive here, because fail() and the destructor
    // disconnect the reply first.
    case QNetworkReply::OperationCanceledError:
      return HttpFailure(Kind::cancelled, detail);
    case QNetworkReply::SslHandshakeFailedError:
      return HttpFailure(Kind::secureConnectionFailed, detail);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
      return HttpFailure(Kind::notConnected, detail);
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
      return HttpFailure(Kind::cannotConnect, detail);
    case QNetworkReply::ProtocolUnknownError:
      return HttpFailure(Kind::unsupportedUrl, detail);
    case QNetworkReply::ProtocolFailure:
      return HttpFailure(Kind::badServerResponse, detail);
    default:
      return HttpFailure(Kind::other, detail);
  }
}

bool methodCarriesBody(const QByteArray& method) {
  const QByteArray upper = method.toUpper();
  return upper == "POST" || upper == "PUT" || upper == "PATCH";
}

}  // namespace

// idleLimitOf() reads the members because `request` has been moved from by then; this needs
// idleLimit_ declared after request_ and configuration_.
HttpTransfer::HttpTransfer(Clock& clock, HttpRequest request, const HttpSessionConfiguration& configuration)
    : clock_(clock),
      request_(std::move(request)),
      configuration_(configuration),
      idleLimit_(idleLimitOf(request_, configuration_)) {}

// Disconnecting comes first because abort() emits finished at once, which would call into a
// half-destroyed object. A waiting handle is not resumed here; only settling does that.
HttpTransfer::~HttpTransfer() {
  if (reply_) {
    disconnect(reply_, nullptr, this, nullptr);
    reply_->abort();
    reply_->deleteLater();
  }
}

void HttpTransfer::start(QNetworkAccessManager& manager) {
  const QString scheme = request_.url.scheme().toLower();
  if (!request_.url.isValid() || request_.url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    // This settles inside start(), perhaps before a handle exists; resumeWhenSettled() then finds
    // the result and schedules the wake-up itself.
    settle(HttpFailure(HttpFailure::Kind::unsupportedUrl));
    return;
  }

  QNetworkRequest request(request_.url);
  // The policy is set in both cases because Qt's default differs between major versions.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       configuration_.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                      : QNetworkRequest::ManualRedirectPolicy);
  for (const auto& [name, value] : request_.headers) request.setRawHeader(name, value);

  // POST, PUT and PATCH pass even an empty body as data, while other methods get a null device
  // unless they have a body to send.
  if (!request_.body.isEmpty() || methodCarriesBody(request_.method))
    reply_ = manager.sendCustomRequest(request, request_.method, request_.body);
  else
    reply_ = manager.sendCustomRequest(request, request_.method, static_cast<QIODevice*>(nullptr));

  connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
    noteActivity();
    bool known = false;
    const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // A declared length over the limit ends the transfer before the body is downloaded; without a
    // usable Content-Length the readyRead check has to catch it.
    if (known && exceedsLimit(length)) fail(HttpFailure(HttpFailure::Kind::responseTooLarge));
  });
  connect(reply_, &QNetworkReply::readyRead, this, [this] {
    noteActivity();
    // Nothing is read before onFinished(), so the bytes available are the whole body so far.
    // Reading earlier would falsify the limit check, the progress figure and the final body.
    const qint64 received = reply_->bytesAvailable();
    if (exceedsLimit(received)) {
      fail(HttpFailure(HttpFailure::Kind::responseTooLarge));
      return;
    }
    if (request_.onProgress) {
      // Queued, so the callback may end the session without pulling the reply from under Qt.
      QMetaObject::invokeMethod(this, [this, received] { request_.onProgress(received); }, Qt::QueuedConnection);
    }
  });
  connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64, qint64) { noteActivity(); });
  connect(reply_, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
    if (sent > 0) noteActivity();
  });
  connect(reply_, &QNetworkReply::finished, this, &HttpTransfer::onFinished);

  // The idle period starts here; the default Instant is in 2001 and would look like years of
  // silence to the first check.
  lastActivity_ = clock_.now();
  if (idleLimit_ > 0) clock_.callAfter(idleLimit_, this, [this] { checkIdle(); });
  // Activity does not extend this limit. If it fires after the transfer has settled, fail()
  // returns at once.
  if (const double total = positiveOrZero(configuration_.resourceTimeout); total > 0)
    clock_.callAfter(total, this, [this] { fail(HttpFailure(HttpFailure::Kind::timedOut)); });
}

void HttpTransfer::fail(HttpFailure failure) {
  if (settled()) return;
  if (reply_) {
    QNetworkReply* reply = reply_;
    // Cleared and disconnected before abort(), whose immediate finished signal would otherwise let
    // onFinished() settle as cancelled and hide this failure. deleteLater() is needed because this
    // may run inside one of the reply's own signals.
    reply_ = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
  }
  settle(std::move(failure));
}

// Holds one handle: a second call made before the first has been scheduled replaces it.
void HttpTransfer::resumeWhenSettled(std::coroutine_handle<> handle) {
  continuation_ = handle;
  if (settled()) scheduleResume();
}

void HttpTransfer::settle(HttpResult result) {
  // Stored before the wake-up is scheduled, so the resumed coroutine finds a result to take.
  result_ = std::move(result);
  if (continuation_) scheduleResume();
}

void HttpTransfer::scheduleResume() {
  // Emptying continuation_ keeps a handle from being scheduled twice. The queued call captures
  // only the handle and belongs to the application object, so it still runs if this transfer is
  // destroyed first.
  const std::coroutine_handle<> handle = std::exchange(continuation_, {});
  // Resumed from the event loop, never from inside a Qt signal or the session's destructor.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

void HttpTransfer::noteActivity() { lastActivity_ = clock_.now(); }

// One timer follows the latest activity instead of restarting with every chunk: with a limit of 60
// and data last seen at second 50, the check at 60 finds 10 elapsed and looks again at 110.
void HttpTransfer::checkIdle() {
  if (settled()) return;
  const double elapsed = clock_.now().secondsSince(lastActivity_);
  // The microsecond of slack absorbs rounding that could leave elapsed just under the limit.
  if (elapsed >= idleLimit_ - 1e-6) {
    fail(HttpFailure(HttpFailure::Kind::timedOut));
    return;
  }
  // If the clock moved back, elapsed is negative and the remainder exceeds the limit; the minimum
  // caps the wait at one full limit.
  clock_.callAfter(std::min(idleLimit_, idleLimit_ - elapsed), this, [this] { checkIdle(); });
}

// A body of exactly the limit is accepted, and without a limit nothing is too large.
bool HttpTransfer::exceedsLimit(qint64 bytes) const {
  return request_.maxResponseBytes && bytes > *request_.maxResponseBytes;
}

void HttpTransfer::onFinished() {
  if (settled() || !reply_) return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  disconnect(reply, nullptr, this, nullptr);
  // Deletion waits for the event loop, so the reply can still be read below.
  reply->deleteLater();

  const QNetworkReply::NetworkError error = reply->error();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // A 404 is an error to Qt but has a status, so it becomes a response. A transport error wins
  // even over a received status, as when the connection drops halfway through the body.
  if (isTransportError(error) || (error != QNetworkReply::NoError && !status.isValid())) {
    settle(failureFor(error, reply->errorString()));
    return;
  }
  HttpResponse response;
  response.status = status.isValid() ? status.toInt() : 0;
  for (const auto& [name, value] : reply->rawHeaderPairs()) response.headers.append({name, value});
  response.body = reply->readAll();
  // The size actually read decides, whatever the earlier checks saw.
  if (exceedsLimit(response.body.size())) {
    settle(HttpFailure(HttpFailure::Kind::responseTooLarge));
    return;
  }
  settle(std::move(response));
}

}  // namespace duovella
