/*
 * Streams the XML record by record into a QSaveFile, which replaces the target only on commit. The
 * random figures come from one generator in a fixed order of draws, so adding or moving a draw
 * changes the figures after it. Times are reckoned from local midnight or back from now, and
 * Writer formats them all through stamp.
 */
#include "tools/SampleHealthExport.h"

#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <random>

namespace duovella::SampleHealthExport {

namespace {

QString stamp(const QDateTime& time) {
  const QDateTime local = time.toLocalTime();
  const int offset = local.offsetFromUtc();
  const QChar sign = offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
  // The sign is set apart first so that the division works on a positive number: an offset of
  // -12600 seconds gives 210 minutes and "-0330", and 28800 gives "+0800".
  const int minutes = std::abs(offset) / 60;
  return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + sign +
         QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

struct Writer {
  QTextStream& out;
  void quantity(const char* type, const char* unit, const QDateTime& start, const QDateTime& end, double value) {
    out << " <Record type=\"" << type << "\" sourceName=\"Sample Watch\" unit=\"" << unit << "\" creationDate=\""
        << stamp(end) << "\" startDate=\"" << stamp(start) << "\" endDate=\"" << stamp(end) << "\" value=\""
        << QString::number(value, 'f', 1) << "\"/>\n";
  }
  // The stage is appended to a fixed prefix, so it must be the ending of a sleep value name, such
  // as "AsleepCore".
  void sleep(const char* stage, const QDateTime& start, const QDateTime& end) {
    out << " <Record type=\"HKCategoryTypeIdentifierSleepAnalysis\" sourceName=\"Sample Watch\" creationDate=\""
        << stamp(end) << "\" startDate=\"" << stamp(start) << "\" endDate=\"" << stamp(end)
        << "\" value=\"HKCategoryValueSleepAnalysis" << stage << "\"/>\n";
  }
};

}  // namespace

bool write(const QString& path, unsigned seed, const QDateTime& now) {
  std::mt19937 random(seed);
  auto between = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QTextStream out(&file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HealthData locale=\"zh_CN\">\n";
  out << " <ExportDate value=\"" << stamp(now) << "\"/>\n";
  Writer w{out};
  const QDateTime today(now.toLocalTime().date(), QTime(0, 0));
  // Last night: in bed from about 23:20, stages until about 07:00.
  QDateTime t = today.addSecs(-qint64(between(30, 50) * 60));
  // Asleep until about 07:00, or until now when the export is made before that.
  const QDateTime wake = std::min(now, today.addSecs(qint64((6.8 + between(0, 0.6)) * 3600)));
  const char* cycle[] = {"AsleepCore", "AsleepDeep", "AsleepCore", "AsleepREM"};
  int i = 0;
  while (t < wake) {
    const char* stage = cycle[i++ % 4];
    // The seventh letter tells the stages apart, as all names begin with "Asleep": D for deep, R
    // for REM, otherwise core.
    const double minutes = stage[6] == 'D' ? between(18, 35) : stage[6] == 'R' ? between(15, 28) : between(25, 50);
    // Cutting the last stage at the wake time makes t equal wake, which ends the loop. Each stage
    // starts where the one before ended, so the night has no gaps.
    const QDateTime end = std::min(wake, t.addSecs(qint64(minutes * 60)));
    w.sleep(stage, t, end);
    t = end;
  }

  // Today's steps, in walks of a few minutes, up to now.
  const int walks = 6 + int(random() % 8);
  for (int k = 0; k < walks; ++k) {
    // The window for a start widens with k, from 7:30–8:30 for the first walk to 7:30–16:30 for
    // the sixth.
    const QDateTime start = today.addSecs(qint64(between(7.5, 7.5 + k * 1.6 + 1) * 3600));
    if (start >= now) break;
    w.quantity("HKQuantityTypeIdentifierStepCount", "count", start, start.addSecs(600), std::round(between(300, 1200)));
  }

  // Recent heart rates and variability over the last hours.
  for (int k = 12; k >= 1; --k) {
    // Counts down so that the records run forward in time, from four hours ago to twenty minutes
    // ago.
    const QDateTime at = now.addSecs(-k * 20 * 60);
    w.quantity("HKQuantityTypeIdentifierHeartRate", "count/min", at, at, std::round(between(58, 92)));
  }
  for (int k = 4; k >= 1; --k) {
    const QDateTime at = now.addSecs(-k * 90 * 60);
    w.quantity("HKQuantityTypeIdentifierHeartRateVariabilitySDNN", "ms", at, at.addSecs(60), between(28, 85));
  }
  // An export made before six in the morning uses the current time, so the reading does not lie in
  // the future.
  const QDateTime morning = std::min(now, today.addSecs(6 * 3600));
  w.quantity("HKQuantityTypeIdentifierRestingHeartRate", "count/min", morning, morning, std::round(between(55, 68)));
  out << "</HealthData>\n";
  out.flush();
  // A full disk shows only here: an incomplete export must not replace the earlier one.
  if (out.status() != QTextStream::Ok || !file.flush()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace duovella::SampleHealthExport
