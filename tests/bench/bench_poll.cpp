// One poll cycle of the dashboard against the local room backend: sync, room split, apply, and
// the debounced bundle write. Needs DUOVELLA_TEST_BACKEND_URL / DUOVELLA_TEST_BACKEND_KEY.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>
#include <memory>

#include "model/CoupleProfileStore.h"
#include "platform/testing/FakePlatform.h"
#include "services/AppServices.h"
#include "sync/SupabaseRESTBackend.h"
#include "viewmodel/DashboardViewModel.h"

namespace duovella {
namespace {

// Counts the calls that have come back, so a cycle can wait for its network reply.
class CompletionCountingBackend : public CoupleSyncBackend {
 public:
  explicit CompletionCountingBackend(std::shared_ptr<CoupleSyncBackend> inner) : inner_(std::move(inner)) {}
  int completed = 0;
  // May be empty: finished() checks before calling. pollOnce sets it only while it waits.
  std::function<void()> onCompleted;

  // The local copy of the pointer keeps the wrapped backend alive while the call is suspended. The
  // wrapper itself must also outlive the call, since finished() touches its members afterwards.
  // Failed results count as completed too.
  QCoro::Task<Result<RoomSyncResult>> syncMember(QString roomCode, QString deviceId, VitalSnapshot snapshot) override {
    auto inner = inner_;
    auto result = co_await inner->syncMember(roomCode, deviceId, snapshot);
    finished();
    co_return result;
  }
  QCoro::Task<Result<RoomSyncResult>> sendHug(QString roomCode, QString deviceId, QString note) override {
    auto inner = inner_;
    auto result = co_await inner->sendHug(roomCode, deviceId, note);
    finished();
    co_return result;
  }
  QCoro::Task<Result<void>> deleteMyCloudData(QString roomCode, QString deviceId) override {
    auto inner = inner_;
    auto result = co_await inner->deleteMyCloudData(roomCode, deviceId);
    finished();
    co_return result;
  }

 private:
  void finished() {
    // Counted before the callback runs, so whoever it wakes already sees the new number.
    ++completed;
    if (onCompleted) onCompleted();
  }
  std::shared_ptr<CoupleSyncBackend> inner_;
};

// The limit is real time, unlike the phone's clock, which moves only when advanced. The condition
// is tested before the deadline, so work already done returns true at once.
bool pumpUntil(const std::function<bool()>& done, int realMs = 10000) {
  QDeadlineTimer deadline(realMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// A new room for each phone keeps runs from meeting each other's rows in the shared backend. The
// demo code is drawn again.
QString randomRoomCode() {
  const QString alphabet = CoupleProfileStore::kRoomCodeAlphabet;
  QString code;
  for (int i = 0; i < 6; ++i) code += alphabet[int(QRandomGenerator::system()->bounded(alphabet.size()))];
  return code == CoupleProfileStore::kDemoRoomCode ? randomRoomCode() : code;
}

// Resident pages of this process.
long residentPages() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  // The second field is the resident count; an unreadable or short file gives 0.
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() : 0;
}

// A connected phone whose partner row waits in the same room.
struct ConnectedPhone {
  // The order matters: the clock, UUID and draft room code go into the fake device before the
  // model is built, because the room is then read back from the model's profile store.
  explicit ConnectedPhone(const QUrl& url, const QString& key) {
    device.clock().setNow(Instant::fromDateTime(QDateTime::currentDateTimeUtc()));
    device.random().uuids = {QUuid::createUuid()};
    device.preferences().setString(CoupleProfileStore::kDraftRoomCodeKey, randomRoomCode());
    services = std::make_unique<AppServices>(device.platform(), QStringLiteral("http://127.0.0.1:9"));
    // Only the phone's calls go through the counter. The partner uses a plain backend, so its sync
    // cannot be mistaken for a poll's reply.
    backend =
        std::make_shared<CompletionCountingBackend>(std::make_shared<SupabaseRESTBackend>(device.platform(), url, key));
    model = std::make_unique<DashboardViewModel>(*services, backend);
    room = model->profileStore().draftRoomCode();

    partnerBackend = std::make_shared<SupabaseRESTBackend>(partnerDevice.platform(), url, key);
    VitalSnapshot partner = VitalSnapshot::demoPartnerNeva(device.clock().now());
    partner.cityWeather.reset();
    // The partner's row must be in the room before the phone binds to it, since connectedPhone
    // checks for a connection right after construction.
    runTask(partnerBackend->syncMember(room, QUuid::createUuid().toString(QUuid::WithoutBraces), partner));
    runTask(model->bindToRoom(room, true, false));
  }
  // The cloud data is deleted through the model, so this must run while the model, services and
  // backend still exist. It also keeps test rows from piling up in the backend.
  ~ConnectedPhone() {
    runTask(model->unpairAndDeleteCloudData());
    model.reset();
  }
  template <typename T>
  void runTask(QCoro::Task<T> task) {
    // The flag is shared because the coroutine may still finish after pumpUntil has given up. The
    // lambda captures nothing and takes its state as parameters, which live in the coroutine's
    // frame, whereas the lambda object is gone after this statement. The task's result is dropped.
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<T> inner, std::shared_ptr<bool> flag) -> QCoro::Task<void> {
      co_await std::move(inner);
      *flag = true;
    }(std::move(task), done);
    pumpUntil([&] { return *done; });
  }
  // One poll: the 8 s interval passes, the sync comes back and is applied, the bundle is written.
  bool pollOnce() {
    const int before = backend->completed;
    // One nested loop per poll that ends with the reply, as the app's own loop would idle until it.
    QEventLoop loop;
    // quit() only marks the loop to end. The backend's coroutine goes on to hand its result to the
    // caller before control gets back to exec().
    backend->onCompleted = [&loop] { loop.quit(); };
    const QMetaObject::Connection guard = QObject::connect(&safetyNet, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A real ten-second limit, so a lost reply ends the wait instead of hanging the benchmark.
    safetyNet.start(10000);
    device.clock().advance(DashboardViewModel::kConnectedPollSeconds);
    // If the reply came during advance(), quit() was called before the loop ran and had no effect;
    // exec() would then wait for the safety net.
    if (backend->completed == before) loop.exec();
    safetyNet.stop();
    QObject::disconnect(guard);
    // The callback refers to the local loop, so it must be cleared before this function returns.
    backend->onCompleted = nullptr;
    if (backend->completed == before) return false;
    // Moves past the debounce so that the bundle write falls within the same measured cycle.
    device.clock().advance(DashboardViewModel::kPublishDebounceSeconds);
    return true;
  }

  // The devices come first so that they are destroyed last: the services, backends and model are
  // all built on their platforms.
  FakePlatform device;
  FakePlatform partnerDevice;
  std::unique_ptr<AppServices> services;
  std::shared_ptr<CompletionCountingBackend> backend;
  std::shared_ptr<SupabaseRESTBackend> partnerBackend;
  std::unique_ptr<DashboardViewModel> model;
  QString room;
  QTimer safetyNet;
};

// Null means the benchmark has already been marked as skipped, and the caller must return without
// entering its loop. Setup happens here, outside the timed part.
std::unique_ptr<ConnectedPhone> connectedPhone(benchmark::State& state) {
  const QByteArray url = qgetenv("DUOVELLA_TEST_BACKEND_URL");
  if (url.isEmpty()) {
    state.SkipWithError("DUOVELLA_TEST_BACKEND_URL is not set: start scripts/dev-backend");
    return nullptr;
  }
  auto phone = std::make_unique<ConnectedPhone>(QUrl(QString::fromUtf8(url)),
                                                QString::fromUtf8(qgetenv("DUOVELLA_TEST_BACKEND_KEY")));
  if (!phone->model->partnerCloudState().isConnected()) {
    state.SkipWithError("the phone did not connect to its partner");
    return nullptr;
  }
  return phone;
}

void BM_PollCycle(benchmark::State& state) {
  auto phone = connectedPhone(state);
  if (!phone) return;
  for (auto _ : state) {
    if (!phone->pollOnce()) {
      state.SkipWithError("a poll did not come back");
      return;
    }
  }
  // A failed sync also counts as a completed poll, so this shows whether the phone was still
  // connected at the end.
  state.counters["connected"] = phone->model->partnerCloudState().isConnected() ? 1 : 0;
}
// A cycle mostly waits for the network, so real time is the main figure, and CPU time covers the
// whole process rather than just the calling thread.
BENCHMARK(BM_PollCycle)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1000);

// Resident memory over 10,000 polls, after 500 to warm up.
void BM_ResidentMemoryOver10000Polls(benchmark::State& state) {
  auto phone = connectedPhone(state);
  if (!phone) return;
  const long pageKiB = sysconf(_SC_PAGESIZE) / 1024;
  for (auto _ : state) {
    for (int i = 0; i < 500; ++i) phone->pollOnce();
    const long before = residentPages();
    for (int i = 0; i < 10000; ++i) {
      if (!phone->pollOnce()) {
        state.SkipWithError("a poll did not come back");
        return;
      }
    }
    const long after = residentPages();
    // Pages become KiB by the page size: with 4 KiB pages, a growth of 25 pages is reported as
    // 100. Growth is negative if memory was given back.
    state.counters["rss_before_KiB"] = double(before * pageKiB);
    state.counters["rss_after_KiB"] = double(after * pageKiB);
    state.counters["rss_growth_KiB"] = double((after - before) * pageKiB);
  }
}
// One iteration is already 10,500 polls, so it is not repeated.
BENCHMARK(BM_ResidentMemoryOver10000Polls)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
}  // namespace duovella

int main(int argc, char** argv) {
  qputenv("TZ", "Asia/Shanghai");
  // Sends QStandardPaths locations to test folders, away from the user's own data.
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
