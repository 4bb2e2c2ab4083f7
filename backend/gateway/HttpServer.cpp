#include "HttpServer.h"

#include <brotli/decode.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace duovella {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Request line and headers together; real clients send well under 2 KB.
constexpr std::uint32_t kMaxHeadBytes = 16 * 1024;
constexpr auto kWriteTimeout = std::chrono::seconds(10);
// After an answer that ends the connection, what the client still sends is read and dropped for this long, so
// that closing with unread bytes does not reset the connection before the client has read the answer.
constexpr auto kLingerTime = std::chrono::seconds(1);
// How long accepting pauses when the process is out of file descriptors.
constexpr auto kAcceptBackoff = std::chrono::milliseconds(50);
constexpr std::size_t kReadChunk = 4096;

std::string_view view(beast::string_view text) { return {text.data(), text.size()}; }

// The methods HTTP/1.1 defines; anything else is not read as a request.
bool knownMethod(std::string_view method) {
  static const std::set<std::string_view> methods = {"GET",     "HEAD",    "POST",  "PUT",   "DELETE",
                                                     "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
  return methods.count(method) > 0;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The target's path with %XX decoded; a '%' without two hex digits stays as it is.
std::string decodedPath(std::string_view target) {
  target = target.substr(0, target.find('?'));
  std::string path;
  path.reserve(target.size());
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] == '%' && i + 2 < target.size() && hexDigit(target[i + 1]) >= 0 && hexDigit(target[i + 2]) >= 0) {
      path += static_cast<char>(hexDigit(target[i + 1]) * 16 + hexDigit(target[i + 2]));
      i += 2;
    } else {
      path += target[i];
    }
  }
  return path;
}

// The connection ended or timed out (rather than sending something that is not HTTP).
bool lost(const beast::error_code& error) {
  static const auto& httpErrors = beast::error_code(http::error::end_of_stream).category();
  return error.category() != httpErrors || error == http::error::end_of_stream || error == http::error::partial_message;
}

// Undoes gzip or deflate (zlib finds which from the header).
HttpRequest::Problem inflated(std::string& body, std::size_t limit) {
  z_stream stream{};
  if (inflateInit2(&stream, 32 + 15) != Z_OK) return HttpRequest::Problem::undecodable;
  stream.next_in = reinterpret_cast<Bytef*>(body.data());
  stream.avail_in = static_cast<uInt>(body.size());
  std::string out;
  char chunk[16384];
  HttpRequest::Problem problem = HttpRequest::Problem::none;
  int code = Z_OK;
  do {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof(chunk);
    code = inflate(&stream, Z_NO_FLUSH);
    if (code == Z_NEED_DICT || code == Z_DATA_ERROR || code == Z_MEM_ERROR || code == Z_STREAM_ERROR) {
      problem = HttpRequest::Problem::undecodable;
      break;
    }
    const std::size_t length = sizeof(chunk) - stream.avail_out;
    if (out.size() + length > limit) {
      problem = HttpRequest::Problem::tooLarge;
      break;
    }
    out.append(chunk, length);
  } while (code != Z_STREAM_END && (stream.avail_in > 0 || stream.avail_out == 0));
  inflateEnd(&stream);
  if (problem == HttpRequest::Problem::none) body = std::move(out);
  return problem;
}

HttpRequest::Problem unbrotlied(std::string& body, std::size_t limit) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return HttpRequest::Problem::undecodable;
  std::size_t availableIn = body.size();
  const auto* nextIn = reinterpret_cast<const std::uint8_t*>(body.data());
  std::string out;
  std::uint8_t chunk[16384];
  HttpRequest::Problem problem = HttpRequest::Problem::none;
  BrotliDecoderResult result;
  do {
    std::size_t availableOut = sizeof(chunk);
    std::uint8_t* nextOut = chunk;
    result = BrotliDecoderDecompressStream(state, &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
    const std::size_t length = sizeof(chunk) - availableOut;
    if (out.size() + length > limit) {
      problem = HttpRequest::Problem::tooLarge;
      break;
    }
    out.append(reinterpret_cast<const char*>(chunk), length);
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  if (problem == HttpRequest::Problem::none && result == BROTLI_DECODER_RESULT_ERROR)
    problem = HttpRequest::Problem::undecodable;
  BrotliDecoderDestroyInstance(state);
  if (problem == HttpRequest::Problem::none) body = std::move(out);
  return problem;
}

// The body as sent, decoded in place; the names are matched the way clients have always been answered here.
HttpRequest::Problem decodeBody(std::string_view encoding, std::string& body, std::size_t limit) {
  if (encoding == "gzip" || encoding == "deflate") return inflated(body, limit);
  if (encoding.find("br") != std::string_view::npos) return unbrotlied(body, limit);
  return HttpRequest::Problem::none;
}

// Whole requests waiting for a worker. Each open connection has at most one here, so the queue is bounded by the
// connection limit.
class WorkQueue {
 public:
  void push(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

  // The next task, or nothing once closed.
  std::optional<std::function<void()>> pop() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return closed_ || !tasks_.empty(); });
    if (closed_) return std::nullopt;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
  }

  void close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    wake_.notify_all();
  }

  // Drops what never ran (outside the lock: the tasks hold connections).
  void clear() {
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool closed_ = false;
};

struct Shared {
  Shared(GatewaySettings s, HttpServer::Handler h) : settings(std::move(s)), handler(std::move(h)) {}
  const GatewaySettings settings;
  HttpServer::Handler handler;
  WorkQueue work;
  std::atomic<std::size_t> open{0};
};

// One client connection, driven by the event loop it was accepted onto; only the handler runs elsewhere.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Shared& shared) : stream_(std::move(socket)), shared_(shared) { ++shared_.open; }
  ~Connection() { --shared_.open; }

  void start() { readHead(Clock::now()); }

 private:
  using Parser = http::request_parser<http::string_body>;

  // Between requests: waits for the first byte of the next one for at most the idle limit.
  void awaitNext() {
    if (buffer_.size() > 0) {
      readHead(Clock::now());
      return;
    }
    stream_.expires_after(shared_.settings.idleTimeout);
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code error, std::size_t length) {
                              if (error) return self->closeNow();
                              self->buffer_.commit(length);
                              self->readHead(Clock::now());
                            });
  }

  // The whole head must be in by `started` plus the head limit, however it trickles in.
  void readHead(Clock::time_point started) {
    parser_.emplace();
    parser_->header_limit(kMaxHeadBytes);
    parser_->body_limit(shared_.settings.maxBodyBytes);
    stream_.expires_at(started + shared_.settings.headerTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHead(error); });
  }

  // Ends the request on a read error: a client that went away, stopped half-way or ran out of time gets no
  // answer; one that sent what cannot be read is told so. False when there was no error.
  bool endedBy(beast::error_code error, HttpRequest::Problem unreadable) {
    if (!error) return false;
    if (error == http::error::body_limit)
      answerProblem(HttpRequest::Problem::tooLarge);
    else if (lost(error))
      closeNow();
    else
      answerProblem(unreadable);
    return true;
  }

  void onHead(beast::error_code error) {
    if (endedBy(error, HttpRequest::Problem::malformed)) return;
    if (!knownMethod(view(parser_->get().method_string()))) return answerProblem(HttpRequest::Problem::malformed);
    if (parser_->is_done()) return dispatch();
    bodyStarted_ = Clock::now();
    const auto expect = parser_->get().find(http::field::expect);
    if (expect != parser_->get().end() && sameNameIgnoringCase(view(expect->value()), "100-continue")) {
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      stream_.expires_after(kWriteTimeout);
      asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                          if (error) return self->closeNow();
                          self->readBody();
                        });
      return;
    }
    readBody();
  }

  // The body may take the head limit plus its length at the minimum rate: each read gets the time the bytes so
  // far have earned, so a client far below the rate is cut off early instead of holding the connection.
  void readBody() {
    const std::size_t received = parser_->get().body().size();
    const auto earned = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
        static_cast<double>(received) / static_cast<double>(shared_.settings.minBodyBytesPerSecond)));
    stream_.expires_at(bodyStarted_ + shared_.settings.headerTimeout + earned);
    http::async_read_some(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code error, std::size_t) { self->onBody(error); });
  }

  void onBody(beast::error_code error) {
    if (endedBy(error, HttpRequest::Problem::undecodable)) return;
    if (!parser_->is_done()) return readBody();
    dispatch();
  }

  void dispatch() {
    stream_.expires_never();
    auto request = std::make_shared<HttpRequest>();
    auto& message = parser_->get();
    request->received = Clock::now();
    request->method = std::string(message.method_string());
    request->path = decodedPath(view(message.target()));
    beast::error_code unknown;
    const tcp::endpoint peer = stream_.socket().remote_endpoint(unknown);
    if (!unknown) request->peer = peer.address().to_string();
    request->headers.reserve(8);
    for (const auto& field : message) request->headers.emplace_back(field.name_string(), field.value());
    request->body = std::move(message.body());
    head_ = message.method() == http::verb::head;
    keepAlive_ = message.keep_alive();
    version_ = message.version();
    parser_.reset();
    shared_.work.push([self = shared_from_this(), request] {
      std::string_view encoding = request->header("Content-Encoding").value_or("");
      request->problem = decodeBody(encoding, request->body, self->shared_.settings.maxBodyBytes);
      self->sendFromWorker(self->respond(*request));
    });
  }

  HttpResponse respond(const HttpRequest& request) {
    try {
      return shared_.handler(request);
    } catch (...) {
      HttpResponse response;
      response.status = 500;
      response.close = true;
      return response;
    }
  }

  // A request that cannot be read on: answered from here, then the connection ends.
  void answerProblem(HttpRequest::Problem problem) {
    HttpRequest request;
    request.problem = problem;
    request.received = Clock::now();
    if (parser_ && parser_->is_header_done()) {
      request.method = std::string(parser_->get().method_string());
      request.path = decodedPath(view(parser_->get().target()));
      head_ = parser_->get().method() == http::verb::head;
      version_ = parser_->get().version();
    } else {
      head_ = false;
      version_ = 11;
    }
    parser_.reset();
    keepAlive_ = false;
    HttpResponse response = respond(request);
    response.close = true;
    outgoing_ = serialized(response);
    sendRest();
  }

  // The answer as it goes out; also settles whether the connection ends after it.
  std::string serialized(const HttpResponse& answer) {
    closeAfter_ = answer.close || !keepAlive_;
    std::string out = version_ == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    out += std::to_string(answer.status);
    out += ' ';
    out += view(http::obsolete_reason(static_cast<http::status>(answer.status)));
    out += "\r\n";
    if (!answer.contentType.empty()) out += "Content-Type: " + answer.contentType + "\r\n";
    for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    if (closeAfter_ && version_ != 10) out += "Connection: close\r\n";
    if (!closeAfter_ && version_ == 10) out += "Connection: keep-alive\r\n";
    out += "\r\n";
    // A HEAD answer says how long the body would be and leaves it out.
    if (!head_) out += answer.body;
    return out;
  }

  // The worker sends the answer itself when the socket takes it whole, as it nearly always does, so that the client
  // does not wait for an event loop to get round to it. No operation of the loop is pending on the connection
  // meanwhile; the loop gets what is left and the next read.
  void sendFromWorker(HttpResponse answer) {
    outgoing_ = serialized(answer);
    const ssize_t sent =
        ::send(stream_.socket().native_handle(), outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    sent_ = sent > 0 ? static_cast<std::size_t>(sent) : 0;
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->sendRest(); });
  }

  void sendRest() {
    if (sent_ == outgoing_.size()) return answered({});
    stream_.expires_after(kWriteTimeout);
    asio::async_write(stream_, asio::buffer(outgoing_.data() + sent_, outgoing_.size() - sent_),
                      [self = shared_from_this()](beast::error_code error, std::size_t) { self->answered(error); });
  }

  void answered(beast::error_code error) {
    outgoing_.clear();
    sent_ = 0;
    if (error) return closeNow();
    if (closeAfter_) return linger();
    awaitNext();
  }

  void linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    buffer_.clear();
    stream_.expires_after(kLingerTime);
    drain();
  }

  void drain() {
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) return self->closeNow();
                              self->drain();
                            });
  }

  void closeNow() {
    beast::error_code ignored;
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  Shared& shared_;
  beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  std::string outgoing_;  // the answer being sent
  std::size_t sent_ = 0;  // how much of it is out
  Clock::time_point bodyStarted_;
  unsigned version_ = 11;
  bool head_ = false;
  bool keepAlive_ = true;
  bool closeAfter_ = false;
};

unsigned eventLoopCount() { return std::clamp(std::thread::hardware_concurrency() / 4, 1u, 4u); }

}  // namespace

std::optional<std::string_view> HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (!value.empty() && sameNameIgnoringCase(key, name)) return std::string_view(value);
  }
  return std::nullopt;
}

struct HttpServer::Impl {
  Shared shared;
  // One loop per thread, so a connection's handlers never run at the same time.
  std::vector<std::unique_ptr<asio::io_context>> loops;
  std::optional<tcp::acceptor> acceptor;
  asio::steady_timer backoff;
  std::size_t nextLoop = 0;
  std::atomic<bool> running{false};
  std::atomic<bool> stopped{false};

  Impl(const GatewaySettings& settings, Handler handler)
      : shared(settings, std::move(handler)), loops(makeLoops()), backoff(*loops.front()) {}

  static std::vector<std::unique_ptr<asio::io_context>> makeLoops() {
    std::vector<std::unique_ptr<asio::io_context>> made;
    for (unsigned i = 0; i < eventLoopCount(); ++i) made.push_back(std::make_unique<asio::io_context>(1));
    return made;
  }

  void accept() {
    asio::io_context& loop = *loops[nextLoop];
    nextLoop = (nextLoop + 1) % loops.size();
    acceptor->async_accept(loop, [this](beast::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted || !acceptor->is_open()) return;
      if (error == asio::error::no_descriptors || error == asio::error::no_buffer_space || error.value() == ENFILE ||
          error == asio::error::no_memory) {
        // The pending connection stays queued; trying again at once would only spin.
        backoff.expires_after(kAcceptBackoff);
        backoff.async_wait([this](beast::error_code waited) {
          if (!waited) accept();
        });
        return;
      }
      if (!error) {
        // Over the bound a connection is closed at once rather than kept waiting.
        if (shared.open.load() >= shared.settings.maxConnections) {
          beast::error_code ignored;
          socket.close(ignored);
        } else {
          beast::error_code ignored;
          // Answers go out in one write, but a 100 Continue and its answer are two.
          socket.set_option(tcp::no_delay(true), ignored);
          std::make_shared<Connection>(std::move(socket), shared)->start();
        }
      }
      accept();
    });
  }
};

HttpServer::HttpServer(const GatewaySettings& settings, Handler handler)
    : impl_(std::make_unique<Impl>(settings, std::move(handler))) {}

HttpServer::~HttpServer() {
  stop();
  // Connections still queued for a worker hold sockets of the loops, which go first.
  impl_->shared.work.clear();
}

int HttpServer::bind(int port) {
  try {
    tcp::acceptor acceptor(*impl_->loops.front());
    const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol());
    // Only SO_REUSEADDR: SO_REUSEPORT would let a second gateway share the port and take half the requests.
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    const int bound = acceptor.local_endpoint().port();
    impl_->acceptor.emplace(std::move(acceptor));
    return bound;
  } catch (const boost::system::system_error&) {
    return -1;
  }
}

bool HttpServer::serve() {
  if (!impl_->acceptor) return false;
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < impl_->shared.settings.threads; ++i) {
    workers.emplace_back([this] {
      while (auto task = impl_->shared.work.pop()) (*task)();
    });
  }
  asio::post(*impl_->loops.front(), [this] { impl_->accept(); });
  std::vector<std::thread> loops;
  for (std::size_t i = 1; i < impl_->loops.size(); ++i) {
    loops.emplace_back([this, i] {
      auto guard = asio::make_work_guard(*impl_->loops[i]);
      impl_->loops[i]->run();
    });
  }
  impl_->running = true;
  if (!impl_->stopped) impl_->loops.front()->run();
  impl_->running = false;
  stop();
  for (std::thread& loop : loops) loop.join();
  impl_->shared.work.close();
  for (std::thread& worker : workers) worker.join();
  impl_->shared.work.clear();
  return true;
}

bool HttpServer::serving() const { return impl_->running; }

void HttpServer::stop() {
  impl_->stopped = true;
  for (auto& loop : impl_->loops) loop->stop();
}

}  // namespace duovella
