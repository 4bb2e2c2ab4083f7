/*
 * Collects the bytes of each connection until a whole request is there, records it, and hands it
 * to the current script, which writes the answer straight to the socket. One script serves all
 * connections until another is set, so a test sets it before the request arrives. All of this
 * happens in Qt signal handlers, so the test must keep the event loop running. With a greeting
 * set, incoming bytes are gathered but neither parsed nor passed to the script.
 */
#pragma once
// A scripted HTTP server on 127.0.0.1 for client tests: answers well, badly, late or never.

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <utility>

namespace duovella::testing {

struct ReceivedRequest {
  QByteArray method;
  QByteArray target;
  // Kept in the order received, with repeated names as separate entries.
  QList<std::pair<QByteArray, QByteArray>> headers;
  QByteArray body;

  // Gives the first match, ignoring case. An absent header and one with an empty value both come
  // back empty; hasHeader() tells them apart.
  QByteArray header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
      if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
  }
  bool hasHeader(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
      if (key.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
};

class LoopbackHttpServer {
 public:
  // Answers one parsed request on its connection.
  using Script = std::function<void(QTcpSocket& socket, const ReceivedRequest& request)>;

  LoopbackHttpServer() {
    // Port 0 lets the system pick a free port, so servers can run side by side; port() tells which
    // one it was.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
  }

  quint16 port() const { return server_.serverPort(); }
  QUrl url(const QString& path = QStringLiteral("/")) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
  }
  void setScript(Script script) { script_ = std::move(script); }
  // Raw bytes written as soon as a connection opens, before any request is read (for non-HTTP peers).
  void setGreeting(QByteArray bytes) { greeting_ = std::move(bytes); }

  const QList<ReceivedRequest>& requests() const { return requests_; }
  int connectionCount() const { return connectionCount_; }
  // The newest open connection, so a test can keep writing to it.
  QTcpSocket* lastSocket() const { return sockets_.isEmpty() ? nullptr : sockets_.last().data(); }

  static QByteArray statusLine(int status) {
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reasonPhrase(status) + "\r\n";
  }

  // A complete answer with Content-Length, then the connection closes.
  static Script respond(int status, QByteArray body, QByteArray contentType = "application/json; charset=utf-8",
                        QList<std::pair<QByteArray, QByteArray>> extraHeaders = {}) {
    // Captures by value, since the script runs long after respond() has returned.
    return [=](QTcpSocket& socket, const ReceivedRequest&) {
      QByteArray out = statusLine(status);
      if (!contentType.isEmpty()) out += "Content-Type: " + contentType + "\r\n";
      for (const auto& [name, value] : extraHeaders) out += name + ": " + value + "\r\n";
      out += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      socket.write(out);
      // Closes only after the pending bytes are written, so the answer is not cut short.
      socket.disconnectFromHost();
    };
  }
  // Reads the request and never answers.
  static Script silent() {
    // The connection stays open, so the client sees no close and has to rely on its own timeout.
    return [](QTcpSocket&, const ReceivedRequest&) {};
  }
  // Promises `declared` body bytes, sends `sent`, then closes.
  static Script cutOff(int status, qint64 declared, QByteArray sent) {
    return [=](QTcpSocket& socket, const ReceivedRequest&) {
      // With declared 100 and sent "abc", the client gets 3 of the 100 bytes before the close.
      socket.write(statusLine(status) + "Content-Type: application/json\r\nContent-Length: " +
                   QByteArray::number(declared) + "\r\n\r\n" + sent);
      socket.disconnectFromHost();
    };
  }
  // Sends the head of a chunked answer; the test then calls writeChunk() on lastSocket().
  static Script chunkedHead(int status) {
    return [=](QTcpSocket& socket, const ReceivedRequest&) {
      socket.write(statusLine(status) + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    };
  }
  static void writeChunk(QTcpSocket& socket, const QByteArray& data) {
    // The size line is hexadecimal: 26 bytes are announced as "1a". Empty data would write the
    // same bytes as the end marker in endChunks().
    socket.write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
  }
  static void endChunks(QTcpSocket& socket) {
    socket.write("0\r\n\r\n");
    socket.disconnectFromHost();
  }

  // A port on which nothing listens (taken from a server that was just closed).
  static quint16 refusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), because a server that no longer listens reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
  }

 private:
  static QByteArray reasonPhrase(int status) {
    switch (status) {
      case 200: return "OK";
      case 204: return "No Content";
      case 301: return "Moved Permanently";
      case 302: return "Found";
      case 400: return "Bad Request";
      case 401: return "Unauthorized";
      case 404: return "Not Found";
      case 405: return "Method Not Allowed";
      case 409: return "Conflict";
      case 500: return "Internal Server Error";
      case 502: return "Bad Gateway";
      case 503: return "Service Unavailable";
      default: return "Status";
    }
  }

  void accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      ++connectionCount_;
      sockets_.append(socket);
      if (!greeting_.isEmpty()) socket->write(greeting_);
      // One request may arrive over several reads, so the bytes must outlive a single call; the
      // handler's copy of the pointer keeps them as long as the connection.
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        if (!greeting_.isEmpty()) return;
        // A loop, because one read can complete several requests sent back to back.
        while (auto request = takeRequest(*buffer)) {
          requests_.append(*request);
          if (script_) script_(*socket, *request);
        }
      });
      // Deletion waits for the event loop, so the socket is not destroyed inside its own signal;
      // its entry in sockets_ then turns null.
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  // Takes one complete request off the front of the buffer, or returns nothing and leaves the
  // buffer untouched for the next read.
  static std::optional<ReceivedRequest> takeRequest(QByteArray& buffer) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return std::nullopt;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    ReceivedRequest request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qint64 length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      if (colon < 0) continue;
      const QByteArray name = lines[i].left(colon).trimmed();
      const QByteArray value = lines[i].mid(colon + 1).trimmed();
      request.headers.append({name, value});
      if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    // With headEnd at 50 and a length of 10, the request is whole once 64 bytes are there: head,
    // four separator bytes and body.
    if (buffer.size() < headEnd + 4 + length) return std::nullopt;
    request.body = buffer.mid(headEnd + 4, length);
    // Removes just this request, so the start of a following one stays for the next call.
    buffer.remove(0, headEnd + 4 + length);
    return request;
  }

  QTcpServer server_;
  Script script_ = respond(200, "{}");
  QByteArray greeting_;
  QList<ReceivedRequest> requests_;
  QList<QPointer<QTcpSocket>> sockets_;
  int connectionCount_ = 0;
};

}  // namespace duovella::testing
