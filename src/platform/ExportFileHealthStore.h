#pragma once
// The health store of the desktop build: the samples of a health-data export file (export.xml)
// in the app's data folder. Without the file there is no health data; a changed file is read
// again and the observers of the types whose samples changed are told.

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QString>
#include <coroutine>
#include <memory>
#include <vector>

#include "platform/HealthExportData.h"
#include "platform/HealthExportParser.h"
#include "platform/HealthStore.h"

namespace duovella {

class Clock;

class ExportFileHealthStore : public HealthStore {
  Q_OBJECT
 public:
  // How often the file is checked for changes.
  static constexpr double kCheckIntervalSeconds = 10.0;
  // Read per turn of the event loop, so that a large file never freezes the app.
  static constexpr qint64 kChunkBytes = 4 << 20;

  // The app's data folder + "/export.xml".
  static QString defaultPath();

  // Starts reading `path` at once when it exists.
  ExportFileHealthStore(QString path, Clock& clock, QObject* parent = nullptr);
  ~ExportFileHealthStore() override;

  bool isHealthDataAvailable() const override;
  bool supportsType(DataType type) const override;
  QCoro::Task<std::optional<QString>> requestAuthorization(std::vector<DataType> readTypes) override;
  QCoro::Task<Result<std::optional<QuantitySample>>> mostRecentQuantitySample(DataType type, Unit unit, Instant start,
                                                                              Instant end) override;
  QCoro::Task<Result<std::optional<double>>> cumulativeSum(DataType type, Unit unit, Instant start,
                                                           Instant end) override;
  QCoro::Task<Result<std::vector<CategorySample>>> categorySamples(DataType type, Instant start, Instant end) override;
  std::shared_ptr<ObserverQuery> executeObserverQuery(DataType type, ObserverQuery::Handler handler) override;
  void enableBackgroundDelivery(DataType type, UpdateFrequency frequency,
                                std::function<void(bool success, std::optional<QString> error)> completion) override;

  bool isLoading() const { return file_ != nullptr; }
  const HealthExportData& data() const { return data_; }
  // Checks the file now instead of at the next interval.
  void checkForChanges();

 Q_SIGNALS:
  // A read of the file ended, with or without success.
  void loadFinished();

 private:
  struct FileState {
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    QDateTime changed;
    bool operator==(const FileState&) const = default;
  };
  FileState stat() const;
  void scheduleCheck();
  void startLoad(const FileState& state);
  void readChunk();
  void endLoad(bool success, const QString& error);
  void notifyObservers(const std::vector<DataType>& types, const std::optional<QString>& error);
  // Suspends until the first read of the file has ended.
  struct FirstLoad {
    ExportFileHealthStore* store;
    bool await_ready() const noexcept { return store->loadedOnce_; }
    void await_suspend(std::coroutine_handle<> waiter) { store->loadWaiters_.push_back(waiter); }
    void await_resume() const noexcept {}
  };
  FirstLoad waitForFirstLoad() { return FirstLoad{this}; }

  QString path_;
  Clock& clock_;
  HealthExportData data_;
  bool loadedOnce_ = false;
  bool available_ = false;
  std::optional<QString> readError_;
  FileState loadedState_;

  // The read in progress.
  std::unique_ptr<QFile> file_;
  std::unique_ptr<HealthExportParser> parser_;
  FileState loadingState_;
  std::vector<char> buffer_;

  std::vector<std::weak_ptr<ObserverQuery>> observers_;
  std::vector<std::coroutine_handle<>> loadWaiters_;
};

}  // namespace duovella
