/*
 * Reads an export file in chunks on the event loop and answers health queries from the samples
 * found in it. A timer compares the file's state with that of the last read; a difference runs
 * startLoad, repeated readChunk calls and endLoad. Each read fills a fresh data set, so queries
 * keep answering from the previous one until the swap. A set file_ marks a read in progress, and
 * loadedOnce_ releases the queries suspended during the first read. Waiters and observers are
 * called through queued calls, outside the read itself.
 */
#include "platform/ExportFileHealthStore.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "platform/Clock.h"

namespace duovella {

namespace {

// Changes and read errors are announced for these types alone, so an observer of a type left out
// here would hear of neither.
constexpr HealthStore::DataType kAllTypes[] = {
    HealthStore::DataType::HeartRateVariabilitySDNN,
    HealthStore::DataType::HeartRate,
    HealthStore::DataType::RestingHeartRate,
    HealthStore::DataType::StepCount,
    HealthStore::DataType::SleepAnalysis,
};

QString notQuantityText() { return QStringLiteral("该健康数据类型不是数量类型"); }
QString notCategoryText() { return QStringLiteral("该健康数据类型不是分类类型"); }
QString unitMismatchText() { return QStringLiteral("单位与健康数据类型不匹配"); }

}  // namespace

QString ExportFileHealthStore::defaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/export.xml");
}

ExportFileHealthStore::ExportFileHealthStore(QString path, Clock& clock, QObject* parent)
    : HealthStore(parent), path_(std::move(path)), clock_(clock) {
  const FileState state = stat();
  if (state.exists) {
    startLoad(state);
  } else {
    // With no file there is nothing to wait for: the first read counts as ended, and queries
    // answer from empty data.
    loadedOnce_ = true;
    loadedState_ = state;
  }
  scheduleCheck();
}

ExportFileHealthStore::~ExportFileHealthStore() = default;

// A missing file or a folder gives the default state with size -1, which differs even from an
// empty file of size 0. The metadata time also reveals a replacement that kept the size and
// modification time.
ExportFileHealthStore::FileState ExportFileHealthStore::stat() const {
  const QFileInfo info(path_);
  if (!info.exists() || !info.isFile()) return FileState{};
  return FileState{true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

void ExportFileHealthStore::scheduleCheck() {
  clock_.callAfter(kCheckIntervalSeconds, this, [this]() {
    checkForChanges();
    scheduleCheck();
  });
}

void ExportFileHealthStore::checkForChanges() {
  // loadedState_ still describes the previous read here, so going on would start a second read
  // over the first. Changes made meanwhile are caught by the comparison at the end of readChunk.
  if (isLoading()) return;
  const FileState state = stat();
  if (!state.exists) {
    // Without the file there is no health data, as on a device without the store.
    available_ = false;
    data_ = HealthExportData();
    readError_.reset();
    // Recording the missing state makes the file's return count as a difference, which starts a
    // read.
    loadedState_ = state;
    return;
  }
  if (state != loadedState_) startLoad(state);
}

void ExportFileHealthStore::startLoad(const FileState& state) {
  // Set before the file is opened: an unreadable file still counts as available, and its error
  // comes out through requestAuthorization.
  available_ = true;
  loadingState_ = state;
  file_ = std::make_unique<QFile>(path_);
  if (!file_->open(QIODevice::ReadOnly)) {
    endLoad(false, QStringLiteral("无法读取健康数据导出文件：%1").arg(file_->errorString()));
    return;
  }
  parser_ = std::make_unique<HealthExportParser>();
  // Queued, so the constructor and checkForChanges return before any content is read.
  QMetaObject::invokeMethod(this, &ExportFileHealthStore::readChunk, Qt::QueuedConnection);
}

void ExportFileHealthStore::readChunk() {
  if (!file_) return;
  buffer_.resize(std::size_t(kChunkBytes));
  const qint64 count = file_->read(buffer_.data(), kChunkBytes);
  if (count < 0) {
    endLoad(false, QStringLiteral("无法读取健康数据导出文件：%1").arg(file_->errorString()));
    return;
  }
  parser_->feed(std::string_view(buffer_.data(), std::size_t(count)));
  // A full chunk with more to come gives the event loop a turn first. With 4 MiB chunks, a 10 MiB
  // file takes three turns (4, 4, 2), and an 8 MiB file two, as atEnd() ends it after the second
  // full chunk.
  if (count == kChunkBytes && !file_->atEnd()) {
    QMetaObject::invokeMethod(this, &ExportFileHealthStore::readChunk, Qt::QueuedConnection);
    return;
  }
  HealthExportData fresh = parser_->finish();
  const FileState now = stat();
  if (now != loadingState_) {
    // Written to while we read it: read it again from the start.
    file_.reset();
    parser_.reset();
    if (now.exists) {
      startLoad(now);
    } else {
      endLoad(false, QStringLiteral("健康数据导出文件已被移除"));
      // Runs after endLoad so that it clears the error just stored there, empties the data and
      // records the file as missing.
      checkForChanges();
    }
    return;
  }
  std::vector<DataType> changed;
  // The first read has nothing to compare with and announces no changes. If the store began
  // without a file, loadedOnce_ is already true and a file appearing later is compared with empty
  // data. The comparison must come before the move into data_.
  if (loadedOnce_) {
    for (DataType type : kAllTypes)
      if (!fresh.sameSamples(data_, type)) changed.push_back(type);
  }
  data_ = std::move(fresh);
  readError_.reset();
  endLoad(true, QString());
  if (!changed.empty()) notifyObservers(changed, std::nullopt);
}

// Ends a read on success and failure alike. A failure leaves data_ as it was, so queries go on
// with the earlier samples; observers get the error only if an earlier read had ended.
void ExportFileHealthStore::endLoad(bool success, const QString& error) {
  const bool wasLoaded = loadedOnce_;
  file_.reset();
  parser_.reset();
  buffer_.clear();
  // clear() alone would keep the 4 MiB chunk allocated between reads.
  buffer_.shrink_to_fit();
  // Also done after a failure, so an unreadable file is not tried again at each check, only once
  // its size or times change.
  loadedState_ = loadingState_;
  loadedOnce_ = true;
  if (!success) {
    readError_ = error;
    if (wasLoaded) notifyObservers(std::vector<DataType>(std::begin(kAllTypes), std::end(kAllTypes)), error);
  }
  if (!loadWaiters_.empty()) {
    // Resumed from the event loop, not from inside this read.
    QMetaObject::invokeMethod(
        this,
        [waiters = std::exchange(loadWaiters_, {})]() {
          for (std::coroutine_handle<> waiter : waiters) waiter.resume();
        },
        Qt::QueuedConnection);
  }
  Q_EMIT loadFinished();
}

void ExportFileHealthStore::notifyObservers(const std::vector<DataType>& types, const std::optional<QString>& error) {
  // Observers are held weakly; those whose owners have let go are dropped here, before the loop.
  std::erase_if(observers_, [](const std::weak_ptr<ObserverQuery>& query) { return query.expired(); });
  for (const std::weak_ptr<ObserverQuery>& weak : observers_) {
    const std::shared_ptr<ObserverQuery> query = weak.lock();
    if (!query || std::find(types.begin(), types.end(), query->type()) == types.end()) continue;
    QMetaObject::invokeMethod(
        this,
        [weak, error]() {
          // Locked again at delivery, since the query may have been released while the call was
          // queued.
          if (const std::shared_ptr<ObserverQuery> alive = weak.lock()) alive->deliver([]() {}, error);
        },
        Qt::QueuedConnection);
  }
}

bool ExportFileHealthStore::isHealthDataAvailable() const { return available_; }

bool ExportFileHealthStore::supportsType(DataType) const { return true; }

QCoro::Task<std::optional<QString>> ExportFileHealthStore::requestAuthorization(std::vector<DataType>) {
  if (!available_) co_return std::nullopt;
  co_await waitForFirstLoad();
  // A copy: returning the member itself would move it out.
  co_return std::optional<QString>(readError_);
}

QCoro::Task<HealthStore::Result<std::optional<HealthStore::QuantitySample>>>
ExportFileHealthStore::mostRecentQuantitySample(DataType type, Unit unit, Instant start, Instant end) {
  using R = Result<std::optional<QuantitySample>>;
  co_await waitForFirstLoad();
  if (!isQuantityType(type)) co_return R::failure(notQuantityText());
  // Converting 0 is a probe of whether the two units fit together. It reports a mismatch even when
  // there are no samples, and the dereference below relies on it.
  if (!convert(0, canonicalUnit(type), unit)) co_return R::failure(unitMismatchText());
  const auto sample = data_.mostRecent(type, start.referenceSeconds(), end.referenceSeconds());
  if (!sample) co_return R::success(std::nullopt);
  co_return R::success(QuantitySample{Instant::fromReferenceSeconds(sample->start),
                                      Instant::fromReferenceSeconds(sample->end),
                                      *convert(sample->value, canonicalUnit(type), unit)});
}

QCoro::Task<HealthStore::Result<std::optional<double>>> ExportFileHealthStore::cumulativeSum(DataType type, Unit unit,
                                                                                             Instant start,
                                                                                             Instant end) {
  using R = Result<std::optional<double>>;
  co_await waitForFirstLoad();
  if (!isQuantityType(type)) co_return R::failure(notQuantityText());
  if (!convert(0, canonicalUnit(type), unit)) co_return R::failure(unitMismatchText());
  const auto total = data_.sum(type, start.referenceSeconds(), end.referenceSeconds());
  // No total is a success without a value, which callers can tell apart from a sum of 0.
  if (!total) co_return R::success(std::nullopt);
  co_return R::success(convert(*total, canonicalUnit(type), unit));
}

QCoro::Task<HealthStore::Result<std::vector<HealthStore::CategorySample>>> ExportFileHealthStore::categorySamples(
    DataType type, Instant start, Instant end) {
  using R = Result<std::vector<CategorySample>>;
  co_await waitForFirstLoad();
  if (isQuantityType(type)) co_return R::failure(notCategoryText());
  std::vector<CategorySample> samples;
  for (const HealthExportData::Sample& s : data_.overlapping(type, start.referenceSeconds(), end.referenceSeconds()))
    samples.push_back(
        {Instant::fromReferenceSeconds(s.start), Instant::fromReferenceSeconds(s.end), static_cast<int>(s.value)});
  co_return R::success(std::move(samples));
}

// The caller owns the query: the store keeps a weak pointer, so releasing the returned one ends
// the observation.
std::shared_ptr<HealthStore::ObserverQuery> ExportFileHealthStore::executeObserverQuery(
    DataType type, ObserverQuery::Handler handler) {
  auto query = std::make_shared<ObserverQuery>(type, std::move(handler));
  observers_.push_back(query);
  return query;
}

void ExportFileHealthStore::enableBackgroundDelivery(
    DataType type, UpdateFrequency frequency,
    std::function<void(bool success, std::optional<QString> error)> completion) {
  // The app keeps running on a desktop, so a change reaches the observers without waking anything.
  if (!completion) return;
  // Queued, so the completion does not run inside this call; type and frequency have no influence
  // on it.
  QMetaObject::invokeMethod(
      this, [completion = std::move(completion)]() { completion(true, std::nullopt); }, Qt::QueuedConnection);
}

}  // namespace duovella
