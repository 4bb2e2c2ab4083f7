// Loading a year-long health export of a million records, and the full reading over it.

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>

#include "platform/ExportFileHealthStore.h"
#include "platform/HealthExportParser.h"
#include "platform/Platform.h"
#include "platform/testing/ManualClock.h"
#include "services/HealthKitService.h"

namespace duovella {
namespace {

// The shares in kMix are per thousand and add up to 1000, so the counts come to exactly this many
// records. Keep it a multiple of 1000, because writeExport divides by 1000 in integers before
// multiplying by a share.
constexpr int kRecords = 1'000'000;
// The export covers 2023-05-01 00:00 to 2024-05-01 00:00 in UTC+8.
constexpr double kFirstUnix = 1682870400.0;
// 366 days, because the range contains 29 February 2024.
constexpr double kYear = 366.0 * 86400.0;

// Shifts the time by eight hours and splits it as UTC, so the text is UTC+8 whatever zone the
// process runs in: kFirstUnix gives "2023-05-01 00:00:00 +0800". The shift and the literal suffix
// must change together. Fractions of a second are dropped.
std::string stamp(double unixSeconds) {
  const std::time_t t = std::time_t(unixSeconds) + 8 * 3600;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d +0800", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// A null unit marks the category type: its records get no unit attribute and take their value from
// kSleepValues instead of a number.
struct TypeMix {
  const char* type;
  const char* unit;
  int share;  // per thousand records
};

// Roughly what a watch wearer's export holds, including types the app does not read.
constexpr TypeMix kMix[] = {
    {"HKQuantityTypeIdentifierHeartRate", "count/min", 420},
    {"HKQuantityTypeIdentifierStepCount", "count", 220},
    {"HKQuantityTypeIdentifierActiveEnergyBurned", "kcal", 180},
    {"HKQuantityTypeIdentifierDistanceWalkingRunning", "km", 80},
    {"HKCategoryTypeIdentifierSleepAnalysis", nullptr, 80},
    {"HKQuantityTypeIdentifierHeartRateVariabilitySDNN", "ms", 18},
    {"HKQuantityTypeIdentifierRestingHeartRate", "count/min", 2},
};

const char* kSleepValues[] = {"HKCategoryValueSleepAnalysisInBed", "HKCategoryValueSleepAnalysisAsleepCore",
                              "HKCategoryValueSleepAnalysisAsleepDeep", "HKCategoryValueSleepAnalysisAsleepREM",
                              "HKCategoryValueSleepAnalysisAwake"};

// Writes the export grouped by type and in time order within a type, as the phone does.
QString writeExport(const QString& path, qint64* bytes) {
  QFile file(path);
  // On failure the caller gets a null path and its byte count is left as it was.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE HealthData [\n<!ELEMENT HealthData "
      "(ExportDate,Me,(Record)*)>\n"
      "<!ATTLIST Record type CDATA #REQUIRED unit CDATA #IMPLIED value CDATA #IMPLIED>\n]>\n"
      "<HealthData locale=\"zh_CN\">\n <ExportDate value=\"2024-05-01 09:00:00 +0800\"/>\n";
  // The fixed seed gives the same values on every run, so timings from different runs are over the
  // same input.
  std::mt19937 random(42);
  for (const TypeMix& mix : kMix) {
    const int count = kRecords / 1000 * mix.share;
    // Spreads a type's records evenly over the whole year: 420,000 heart rate records lie about 75
    // s apart, 2,000 resting ones about 4.4 hours.
    const double step = kYear / count;
    for (int i = 0; i < count; ++i) {
      const double start = kFirstUnix + i * step;
      const bool sleep = mix.unit == nullptr;
      // An end always falls before the next start, so records of one type do not overlap. Sleep
      // fills 90 % of its step, here about 356 of 395 s. Other types fill half of theirs up to ten
      // minutes, a cap that the resting heart rate reaches.
      const double end = start + (sleep ? std::min(step * 0.9, 5400.0) : std::min(step * 0.5, 600.0));
      // Two records in three come from the watch and the third from the phone, so sources
      // alternate within a type. The watch's device text also gives the parser escaped entities to
      // decode.
      const bool watch = i % 3 != 0;
      out += " <Record type=\"";
      out += mix.type;
      out += watch ? "\" sourceName=\"Li Hua’s Apple Watch\" sourceVersion=\"10.4\" device=\"&lt;&lt;HKDevice: "
                     "0x283a1c0f0&gt;, name:Apple Watch, manufacturer:Apple Inc., model:Watch, hardware:Watch6,2, "
                     "software:10.4&gt;\""
                   : "\" sourceName=\"Li Hua’s iPhone\" sourceVersion=\"17.4.1\"";
      if (!sleep) {
        out += " unit=\"";
        out += mix.unit;
        out += "\"";
      }
      out += " creationDate=\"" + stamp(end + 30) + "\" startDate=\"" + stamp(start) + "\" endDate=\"" + stamp(end) +
             "\" value=\"";
      // The 5 must match the length of kSleepValues. Numbers run from 40.0 to 119.9 in tenths, cut
      // to five characters: "119.900000" becomes "119.9" and "40.000000" becomes "40.00".
      if (sleep)
        out += kSleepValues[random() % 5];
      else
        out += std::to_string(40 + int(random() % 800) / 10.0).substr(0, 5);
      out += "\"";
      // One record in ten has a child element and a closing tag, so the parser meets both forms of
      // Record.
      if (i % 10 == 0)
        out += ">\n  <MetadataEntry key=\"HKMetadataKeyHeartRateMotionContext\" value=\"0\"/>\n </Record>\n";
      else
        out += "/>\n";
      // Writing out past 8 MiB keeps the whole export from building up in memory. The remainder
      // follows after the loops with the closing tag.
      if (out.size() > (8 << 20)) {
        file.write(out.data(), qint64(out.size()));
        out.clear();
      }
    }
  }
  out += "</HealthData>\n";
  file.write(out.data(), qint64(out.size()));
  *bytes = file.size();
  return path;
}

// The path is assigned in the constructor's body, after all members are initialised. In a member
// initialiser, the size written through &bytes would be overwritten by the later "bytes = 0".
struct ExportFile {
  QTemporaryDir folder;
  QString path;
  qint64 bytes = 0;
  ExportFile() { path = writeExport(folder.filePath(QStringLiteral("export.xml")), &bytes); }
};

// The first call writes the export and later calls share it. Both benchmarks call this before
// their timed loops, so generating the file is not measured.
ExportFile& exportFile() {
  static ExportFile file;
  return file;
}

// The second field of statm is the resident page count; with 4096-byte pages, 256 of them make 1
// MiB. An unreadable file gives 0.
double residentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Spins without sleeping between events, so no idle wait is added to the measured load time.
void waitUntilLoaded(ExportFileHealthStore& store) {
  while (store.isLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BM_LoadExport(benchmark::State& state) {
  ExportFile& file = exportFile();
  ManualClock clock;
  double residentForSamples = 0;
  std::size_t samples = 0;
  std::size_t sampleBytes = 0;
  for (auto _ : state) {
    // Taken afresh for each load. Memory that the allocator kept from the previous store can make
    // a later difference smaller, and the counter reports the last load's.
    const double before = residentMegabytes();
    auto store = std::make_unique<ExportFileHealthStore>(file.path, clock);
    waitUntilLoaded(*store);
    residentForSamples = residentMegabytes() - before;
    samples = store->data().sampleCount();
    sampleBytes = store->data().memoryBytes();
    // Destroying the store is left out of the time; only construction up to the end of loading
    // counts.
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * file.bytes);
  state.counters["file_MB"] = double(file.bytes) / (1024.0 * 1024.0);
  state.counters["kept_samples"] = double(samples);
  state.counters["kept_MB"] = double(sampleBytes) / (1024.0 * 1024.0);
  state.counters["resident_MB"] = residentForSamples;
}
BENCHMARK(BM_LoadExport)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FetchLatestReading(benchmark::State& state) {
  ExportFile& file = exportFile();
  // The morning after the export's last night.
  ManualClock clock(Instant::fromUnixSeconds(kFirstUnix + kYear - 15 * 3600));
  ExportFileHealthStore store(file.path, clock);
  waitUntilLoaded(store);
  // The service and the store share one clock, so they agree on the current time: 09:00 on 30
  // April in UTC+8, fifteen hours before the export ends.
  Platform platform;
  platform.clock = &clock;
  platform.health = &store;
  HealthKitService service(platform);
  HealthKitService::HealthReading reading;
  for (auto _ : state) {
    // waitFor runs an event loop until the task finishes, so its small overhead is part of the
    // measured time.
    reading = QCoro::waitFor(service.fetchLatestReading());
    benchmark::DoNotOptimize(reading);
  }
  // These show whether the reading found data; a missing sleep or step value is reported as 0.
  state.counters["has_heart_rate"] = reading.heartRateBPM.has_value();
  state.counters["sleep_hours"] = reading.sleepHours.value_or(0);
  state.counters["steps"] = double(reading.todaySteps.value_or(0));
}
BENCHMARK(BM_FetchLatestReading)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace duovella

int main(int argc, char** argv) {
  // Set before Qt or the C library is asked for local time, so that local days match the +0800
  // days in the export.
  qputenv("TZ", "Asia/Shanghai");
  tzset();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
