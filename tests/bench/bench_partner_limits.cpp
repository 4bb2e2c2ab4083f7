// Partner data beyond the backend table's limits, through the real client: a room reply with a
// ten-megabyte name (length announced), a fifty-megabyte reply in chunks, and a stored bundle
// holding a ten-megabyte name, loaded as a start would. Reports time per case and the process's
// peak resident memory; run one case per process (--benchmark_filter) for a clean peak.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "model/SharedSnapshotStore.h"
#include "platform/testing/FakePlatform.h"
#include "support/MemberRowJson.h"
#include "sync/SupabaseRESTBackend.h"

namespace duovella {
namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

double peakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

bool pumpUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(60000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// A room reply whose name is `nameBytes` long, made as the client reads it so the server itself
// holds only a small buffer: with a Content-Length, or in chunks without one.
class StreamingRoomServer {
 public:
  StreamingRoomServer(qint64 nameBytes, bool chunked) : nameBytes_(nameBytes), chunked_(chunked) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
  }
  QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort())); }

 private:
  void serve(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto requested = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, requested] {
      socket->readAll();
      if (*requested) return;
      *requested = true;
      const QByteArray whole =
          duovella::testing::rowsBody({duovella::testing::memberRow("partner", {{"display_name", "@NAME@"}})});
      const qsizetype at = whole.indexOf("@NAME@");
      auto head = std::make_shared<QByteArray>(whole.left(at));
      auto tail = std::make_shared<QByteArray>(whole.mid(at + 6));
      const qint64 length = head->size() + nameBytes_ + tail->size();
      QByteArray start = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
      start += chunked_ ? QByteArray("Transfer-Encoding: chunked\r\n")
                        : "Content-Length: " + QByteArray::number(length) + "\r\n";
      socket->write(start + "\r\n");
      auto left = std::make_shared<qint64>(nameBytes_);
      auto send = [this, socket](const QByteArray& bytes) {
        socket->write(chunked_ ? QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n" : bytes);
      };
      send(*head);
      // More of the name each time the socket has room, until it is all out or the client hangs up.
      auto more = [socket, left, tail, send, this] {
        if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 4 * 65536) return;
        while (*left > 0 && socket->bytesToWrite() < 4 * 65536) {
          const qint64 n = std::min<qint64>(*left, 65536);
          send(QByteArray(n, 'M'));
          *left -= n;
        }
        if (*left == 0) {
          *left = -1;
          send(*tail);
          if (chunked_) socket->write("0\r\n\r\n");
          socket->disconnectFromHost();
        }
      };
      QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
      more();
    });
  }

  QTcpServer server_;
  qint64 nameBytes_;
  bool chunked_;
};

void syncAgainst(benchmark::State& state, qint64 nameBytes, bool chunked) {
  FakePlatform phone;
  StreamingRoomServer server(nameBytes, chunked);
  SupabaseRESTBackend backend(phone.platform(), server.url(), QStringLiteral("key"));
  VitalSnapshot own = SharedSnapshotStore::placeholderMySnapshot(phone.clock().now());
  bool refused = true;
  for (auto _ : state) {
    auto done = std::make_shared<std::optional<bool>>();
    [](QCoro::Task<Result<RoomSyncResult>> call, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<void> {
      const Result<RoomSyncResult> result = co_await std::move(call);
      *out = result.ok();
    }(backend.syncMember(QStringLiteral("AB12"), QStringLiteral("me"), own), done);
    if (!pumpUntil([&] { return done->has_value(); })) {
      state.SkipWithError("the call did not come back");
      return;
    }
    refused = refused && !**done;
  }
  state.counters["refused"] = refused ? 1 : 0;
  state.counters["peak_rss_MiB"] = peakResidentMiB();
}

// The yardstick: an ordinary reply.
void BM_OrdinaryReply(benchmark::State& state) { syncAgainst(state, 6, false); }
BENCHMARK(BM_OrdinaryReply)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReplyWithTenMegabyteName(benchmark::State& state) { syncAgainst(state, 10 * kMegabyte, false); }
BENCHMARK(BM_ReplyWithTenMegabyteName)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FiftyMegabyteReplyInChunks(benchmark::State& state) { syncAgainst(state, 50 * kMegabyte, true); }
BENCHMARK(BM_FiftyMegabyteReplyInChunks)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_StartWithStoredTenMegabyteName(benchmark::State& state) {
  FakePlatform phone;
  // The file is written by a child process, so that writing it does not count in this one's peak.
  const pid_t child = fork();
  if (child == 0) {
    VitalSnapshot partner = VitalSnapshot::demoPartnerNeva(phone.clock().now());
    partner.displayName = QString(10 * kMegabyte, u'M');
    SharedSnapshotStore::saveBundle(phone.platform(), SharedSnapshotStore::placeholderMySnapshot(phone.clock().now()),
                                    partner, QStringLiteral("AB12"), QStringLiteral("me"), true);
    _exit(phone.preferences().lastWriteSucceeded() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    state.SkipWithError("could not write the stored bundle");
    return;
  }
  const double before = peakResidentMiB();
  qsizetype shown = 0;
  for (auto _ : state) {
    // What a start does: read the preferences file, then the bundle's partner.
    phone.relaunchPreferences();
    shown = SharedSnapshotStore::loadPartnerSnapshot(phone.platform()).displayName.size();
  }
  state.counters["name_characters"] = double(shown);
  state.counters["peak_rss_before_MiB"] = before;
  state.counters["peak_rss_MiB"] = peakResidentMiB();
}
BENCHMARK(BM_StartWithStoredTenMegabyteName)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duovella

int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
