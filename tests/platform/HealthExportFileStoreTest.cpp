// The desktop health store over an export file in a temp folder: availability, queries, file
// changes reaching the observers, and a file too large for one read.

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/ExportFileHealthStore.h"
#include "platform/testing/ManualClock.h"
#include "support/EventLoop.h"

namespace duovella {
namespace {

using DataType = HealthStore::DataType;

// Writes a moment in May 2024 as the export spells it, with two-digit fields and a fixed offset:
// date(2, 7, 30) gives "2024-05-02 07:30:00 +0800".
QString date(int day, int hour, int minute = 0) {
  return QStringLiteral("2024-05-%1 %2:%3:00 +0800")
      .arg(day, 2, 10, QLatin1Char('0'))
      .arg(hour, 2, 10, QLatin1Char('0'))
      .arg(minute, 2, 10, QLatin1Char('0'));
}

// The same moment as date() with the same arguments. The offset of 8 * 3600 seconds matches
// "+0800", so the results do not depend on the machine's time zone.
Instant at(int day, int hour, int minute = 0) {
  return Instant::fromDateTime(QDateTime(QDate(2024, 5, day), QTime(hour, minute), Qt::OffsetFromUTC, 8 * 3600));
}

// Passing {} as the unit writes an empty unit attribute, as the sleep records do. Texts go in
// unescaped, so they must not hold quotes or markup. The arg() call with several strings fills all
// the markers in one pass, so a percent sign in a value is not expanded again.
QString record(const QString& type, const QString& start, const QString& end, const QString& value,
               const QString& unit = QStringLiteral("count/min")) {
  return QStringLiteral(
             "<Record type=\"%1\" sourceName=\"Watch\" unit=\"%2\" startDate=\"%3\" endDate=\"%4\" "
             "value=\"%5\"/>\n")
      .arg(type, unit, start, end, value);
}

const QString kHR = QStringLiteral("HKQuantityTypeIdentifierHeartRate");
const QString kSteps = QStringLiteral("HKQuantityTypeIdentifierStepCount");
const QString kSleep = QStringLiteral("HKCategoryTypeIdentifierSleepAnalysis");

// Each test gets its own temp folder and a clock that stands still, so the store looks at the file
// again only when settle() moves the time.
class ExportFileHealthStoreTest : public ::testing::Test {
 protected:
  // Names the file without creating it, which lets a test open a store before any export exists.
  QString path() const { return folder.filePath(QStringLiteral("export.xml")); }
  // Replaces the whole file rather than appending. It returns void because the ASSERT macros leave
  // the function with a plain return.
  void write(const QString& records) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HealthData locale=\"zh_CN\">\n");
    file.write(records.toUtf8());
    file.write("</HealthData>\n");
    file.close();
    // Each write gets its own time stamp, however fast the test runs.
    ++writes;
    // The time stamp is set through a second handle after the first is closed, since writing out
    // buffered data would stamp the file again. The first write gets 1700000100, the second
    // 1700000200.
    QFile touched(path());
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + writes * 100), QFileDevice::FileModificationTime);
  }
  // Returns a store whose first read is over. Tests that look at the loading phase construct the
  // store themselves instead.
  std::unique_ptr<ExportFileHealthStore> open() {
    auto store = std::make_unique<ExportFileHealthStore>(path(), clock);
    EXPECT_TRUE(testing::pumpUntil([&] { return !store->isLoading(); }));
    return store;
  }
  // Moves the clock by one check interval, waits for a read that this may start, then runs the
  // event loop once more so that queued observer calls arrive. When the file is unchanged there is
  // no read to wait for.
  void settle(ExportFileHealthStore& store) {
    clock.advance(ExportFileHealthStore::kCheckIntervalSeconds);
    EXPECT_TRUE(testing::pumpUntil([&] { return !store.isLoading(); }));
    QCoreApplication::processEvents();
  }
  template <typename T>
  T run(QCoro::Task<T> task) {
    // Runs a nested event loop until the coroutine is done, so the store's own events go on being
    // handled meanwhile.
    return QCoro::waitFor(std::move(task));
  }

  QTemporaryDir folder;
  ManualClock clock;
  int writes = 0;
};

TEST_F(ExportFileHealthStoreTest, NoFileMeansNoHealthData) {
  auto store = open();
  EXPECT_FALSE(store->isHealthDataAvailable());
  // An empty optional means no error: a missing file does not make the authorisation fail.
  EXPECT_EQ(run(store->requestAuthorization({DataType::HeartRate})), std::nullopt);
  const auto result =
      run(store->mostRecentQuantitySample(DataType::HeartRate, HealthStore::Unit::CountPerMinute, at(1, 0), at(2, 0)));
  // Having no sample is a successful answer without a value, kept apart from a failed query.
  EXPECT_TRUE(result.ok());
  EXPECT_FALSE(result.value);
}

TEST_F(ExportFileHealthStoreTest, AnswersQueriesFromTheFile) {
  // The sleep records stand in the file in the reverse order of their starts, and both begin on
  // the evening before the day that is queried.
  write(record(kHR, date(2, 7), date(2, 7, 30), QStringLiteral("61")) +
        record(kHR, date(2, 8), date(2, 8), QStringLiteral("72.5")) +
        record(kSteps, date(2, 6), date(2, 7), QStringLiteral("1200"), QStringLiteral("count")) +
        record(kSteps, date(2, 9), date(2, 10), QStringLiteral("300"), QStringLiteral("count")) +
        record(kSleep, date(1, 23), date(2, 3), QStringLiteral("HKCategoryValueSleepAnalysisAsleepCore"), {}) +
        record(kSleep, date(1, 22), date(2, 6), QStringLiteral("HKCategoryValueSleepAnalysisInBed"), {}));
  auto store = open();
  ASSERT_TRUE(store->isHealthDataAvailable());
  EXPECT_EQ(run(store->requestAuthorization({DataType::HeartRate})), std::nullopt);

  // Both heart rates lie in the window from 0:00 to 9:00, and the one that starts later, at 8:00,
  // wins.
  const auto heart =
      run(store->mostRecentQuantitySample(DataType::HeartRate, HealthStore::Unit::CountPerMinute, at(2, 0), at(2, 9)));
  ASSERT_TRUE(heart.ok() && heart.value);
  EXPECT_EQ(heart.value->value, 72.5);
  EXPECT_EQ(heart.value->start, at(2, 8));

  // The second step record runs from 9:00 to 10:00 while the window ends at 9:30. It starts
  // inside, so it counts in full: 1200 + 300 = 1500.
  const auto steps = run(store->cumulativeSum(DataType::StepCount, HealthStore::Unit::Count, at(2, 0), at(2, 9, 30)));
  ASSERT_TRUE(steps.ok());
  EXPECT_EQ(steps.value, 1500.0);

  // Sleep is chosen by overlap, so samples begun before midnight are included whole. They come
  // back by start time, the 22:00 one before the 23:00 one.
  const auto sleep = run(store->categorySamples(DataType::SleepAnalysis, at(2, 0), at(2, 9)));
  ASSERT_TRUE(sleep.ok());
  ASSERT_EQ(sleep.value.size(), 2u);
  EXPECT_EQ(sleep.value[0].value, HealthStore::InBed);
  EXPECT_EQ(sleep.value[1].value, HealthStore::AsleepCore);
  EXPECT_EQ(sleep.value[1].end, at(2, 3));

  // Asking in a unit of another kind is an error, not a wrong number.
  EXPECT_FALSE(
      run(store->mostRecentQuantitySample(DataType::HeartRate, HealthStore::Unit::Milliseconds, at(2, 0), at(2, 9)))
          .ok());
}

TEST_F(ExportFileHealthStoreTest, QueriesDuringTheFirstReadWaitForIt) {
  write(record(kHR, date(2, 8), date(2, 8), QStringLiteral("66")));
  // Constructed directly because open() would pump until the first read is over, and the query has
  // to be made before that.
  ExportFileHealthStore store(path(), clock);
  ASSERT_TRUE(store.isLoading());
  auto task =
      store.mostRecentQuantitySample(DataType::HeartRate, HealthStore::Unit::CountPerMinute, at(2, 0), at(2, 9));
  // The query stays suspended instead of answering from data that is still empty.
  EXPECT_FALSE(task.isReady());
  const auto result = QCoro::waitFor(task);
  ASSERT_TRUE(result.value);
  EXPECT_EQ(result.value->value, 66);
}

TEST_F(ExportFileHealthStoreTest, ChangedFileReachesObserversOfChangedTypes) {
  write(record(kHR, date(2, 8), date(2, 8), QStringLiteral("66")) +
        record(kSleep, date(1, 23), date(2, 6), QStringLiteral("HKCategoryValueSleepAnalysisAsleepCore"), {}));
  auto store = open();
  int heartCalls = 0, sleepCalls = 0, droppedCalls = 0, completions = 0;
  // Starts with a text so that an empty value later proves the callback ran and passed no error.
  std::optional<QString> lastError = QStringLiteral("unset");
  // The count after done() shows that calling it returns normally to the observer. The returned
  // handle has to stay alive for as long as calls are wanted.
  auto heart = store->executeObserverQuery(DataType::HeartRate, [&](std::function<void()> done, auto error) {
    ++heartCalls;
    lastError = error;
    done();
    ++completions;
  });
  auto sleep = store->executeObserverQuery(DataType::SleepAnalysis, [&](std::function<void()> done, auto) {
    ++sleepCalls;
    done();
  });
  // Letting go of the handle ends the observation, so this counter must stay at zero although
  // heart rate changes below.
  auto dropped = store->executeObserverQuery(DataType::HeartRate, [&](std::function<void()>, auto) { ++droppedCalls; });
  dropped.reset();

  // Nothing changed: nothing is read again and no one is told.
  settle(*store);
  EXPECT_EQ(heartCalls, 0);

  // The sleep record is repeated exactly and only heart rate gains a sample. The whole file is
  // read again, yet observers are told by comparing each type.
  write(record(kHR, date(2, 8), date(2, 8), QStringLiteral("66")) +
        record(kHR, date(2, 9), date(2, 9), QStringLiteral("90")) +
        record(kSleep, date(1, 23), date(2, 6), QStringLiteral("HKCategoryValueSleepAnalysisAsleepCore"), {}));
  settle(*store);
  EXPECT_TRUE(testing::pumpUntil([&] { return heartCalls == 1; }));
  // One more turn of the loop would bring out a second, surplus call before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(heartCalls, 1);
  EXPECT_EQ(lastError, std::nullopt);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(sleepCalls, 0);
  EXPECT_EQ(droppedCalls, 0);
  const auto result =
      run(store->mostRecentQuantitySample(DataType::HeartRate, HealthStore::Unit::CountPerMinute, at(2, 0), at(2, 10)));
  ASSERT_TRUE(result.value);
  EXPECT_EQ(result.value->value, 90);
}

TEST_F(ExportFileHealthStoreTest, RemovedFileMeansNoHealthDataAndANewOneIsRead) {
  write(record(kHR, date(2, 8), date(2, 8), QStringLiteral("66")));
  auto store = open();
  ASSERT_TRUE(store->isHealthDataAvailable());
  ASSERT_TRUE(QFile::remove(path()));
  // The next check finds the file gone, and the samples read earlier are dropped with it.
  settle(*store);
  EXPECT_FALSE(store->isHealthDataAvailable());
  EXPECT_EQ(store->data().sampleCount(), 0u);

  // The same store picks up the new file at its next check, with no need to create another.
  write(record(kHR, date(2, 9), date(2, 9), QStringLiteral("70")));
  settle(*store);
  EXPECT_TRUE(store->isHealthDataAvailable());
  EXPECT_EQ(store->data().sampleCount(), 1u);
}

TEST_F(ExportFileHealthStoreTest, MalformedRecordsAreSkippedAndTheRestKept) {
  // In order: a value that is no number, an hour without its leading zero, a broken tag, a type
  // the store does not keep, one good record, and a tag cut off by what follows. Only the good
  // one, 64, may remain.
  write(record(kHR, date(2, 7), date(2, 7), QStringLiteral("NaN")) +
        record(kHR, QStringLiteral("2024-05-02 7:00:00 +0800"), date(2, 7), QStringLiteral("60")) +
        QStringLiteral("<Record type=\"HKQuantityTypeIdentifierHeartRate\" <<<>>> \n") +
        record(QStringLiteral("HKQuantityTypeIdentifierBloodGlucose"), date(2, 7), date(2, 7), QStringLiteral("5")) +
        record(kHR, date(2, 8), date(2, 8), QStringLiteral("64")) + QStringLiteral("<Record type=\"HKQu"));
  auto store = open();
  EXPECT_EQ(store->data().sampleCount(), 1u);
  ASSERT_EQ(store->data().samples(DataType::HeartRate).size(), 1u);
  EXPECT_EQ(store->data().samples(DataType::HeartRate)[0].value, 64);
}

TEST_F(ExportFileHealthStoreTest, FileLargerThanOneReadIsReadWhole) {
  QString records;
  // Every record written below is longer than 150 bytes, so this many are sure to fill more than
  // one chunk.
  const int count = int(ExportFileHealthStore::kChunkBytes / 150) + 5000;
  records.reserve(count * 200);
  // Each record is one minute after the last, and the day wraps after 28: i = 1500 gives day 2 at
  // 01:00.
  for (int i = 0; i < count; ++i)
    records +=
        record(kSteps, date(1 + (i / 1440) % 28, (i / 60) % 24, i % 60),
               date(1 + (i / 1440) % 28, (i / 60) % 24, i % 60), QString::number(i % 100), QStringLiteral("count"));
  write(records);
  // Guards the test itself: with a smaller file a single read would do and the chunk border would
  // go untested.
  ASSERT_GT(QFileInfo(path()).size(), ExportFileHealthStore::kChunkBytes);
  ExportFileHealthStore store(path(), clock);
  // The first read does not happen inside the constructor, and one turn of the loop reads one chunk.
  EXPECT_TRUE(store.isLoading());
  QCoreApplication::processEvents();
  EXPECT_TRUE(store.isLoading());
  ASSERT_TRUE(testing::pumpUntil([&] { return !store.isLoading(); }));
  // The full count also shows that a record split between two chunks is neither lost nor taken
  // twice.
  EXPECT_EQ(store.data().samples(DataType::StepCount).size(), std::size_t(count));
}

TEST_F(ExportFileHealthStoreTest, FileRewrittenDuringTheReadIsReadAgain) {
  QString records;
  const int count = int(ExportFileHealthStore::kChunkBytes / 150) + 5000;
  for (int i = 0; i < count; ++i)
    records += record(kSteps, date(1, 6), date(1, 7), QStringLiteral("1"), QStringLiteral("count"));
  write(records);
  ExportFileHealthStore store(path(), clock);
  int calls = 0;
  auto observer = store.executeObserverQuery(DataType::StepCount, [&](std::function<void()> done, auto) {
    ++calls;
    done();
  });
  // One turn reads the first chunk only, so the rewrite below falls in the middle of the read.
  QCoreApplication::processEvents();
  ASSERT_TRUE(store.isLoading());
  write(record(kHR, date(2, 8), date(2, 8), QStringLiteral("66")));
  ASSERT_TRUE(testing::pumpUntil([&] { return !store.isLoading(); }));
  QCoreApplication::processEvents();
  // Only the file as it is now, never a mix of the two; the first read tells no observer.
  EXPECT_EQ(store.data().samples(DataType::StepCount).size(), 0u);
  EXPECT_EQ(store.data().samples(DataType::HeartRate).size(), 1u);
  EXPECT_EQ(calls, 0);
}

TEST_F(ExportFileHealthStoreTest, UnreadableFileFailsTheAuthorisation) {
  write(record(kHR, date(2, 8), date(2, 8), QStringLiteral("66")));
  // The file still exists, so it counts as available; the trouble has to surface through the
  // authorisation instead.
  QFile::setPermissions(path(), QFileDevice::Permissions());
  QFile probe(path());
  // Some users, root among them, can read the file regardless of its permissions, and then there
  // is no failure to test.
  if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this user reads files without permission";
  auto store = open();
  EXPECT_TRUE(store->isHealthDataAvailable());
  const auto error = run(store->requestAuthorization({DataType::HeartRate}));
  ASSERT_TRUE(error);
  // Only the beginning is compared, which leaves the rest of the message free to differ.
  EXPECT_TRUE(error->startsWith(QStringLiteral("无法读取健康数据导出文件")));
}

// Reading this file fails at its first byte (address zero is never mapped), whoever runs the test.
TEST_F(ExportFileHealthStoreTest, ReadFailureFailsTheAuthorisation) {
  const QString memory = QStringLiteral("/proc/self/mem");
  if (!QFileInfo(memory).isFile()) GTEST_SKIP() << "no /proc";
  ExportFileHealthStore store(memory, clock);
  // A failed read must end the loading state too, or every waiting query would hang.
  ASSERT_TRUE(testing::pumpUntil([&] { return !store.isLoading(); }));
  EXPECT_TRUE(store.isHealthDataAvailable());
  const auto error = QCoro::waitFor(store.requestAuthorization({DataType::HeartRate}));
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->startsWith(QStringLiteral("无法读取健康数据导出文件")));
  EXPECT_EQ(store.data().sampleCount(), 0u);
  // Asking again gives the same answer: the stored error is not used up by the first answer.
  EXPECT_EQ(QCoro::waitFor(store.requestAuthorization({DataType::HeartRate})), error);
}

TEST_F(ExportFileHealthStoreTest, BackgroundDeliveryCompletesWithSuccess) {
  write(record(kHR, date(2, 8), date(2, 8), QStringLiteral("66")));
  auto store = open();
  // The optional tells a callback that has not run yet from one that reported false.
  std::optional<bool> success;
  store->enableBackgroundDelivery(DataType::HeartRate, HealthStore::UpdateFrequency::Hourly,
                                  [&](bool ok, std::optional<QString>) { success = ok; });
  EXPECT_FALSE(success);  // never inside the call
  EXPECT_TRUE(testing::pumpUntil([&] { return success.has_value(); }));
  EXPECT_EQ(success, true);
}

}  // namespace
}  // namespace duovella
