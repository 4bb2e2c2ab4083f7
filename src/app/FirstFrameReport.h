#pragma once
// For start-up benchmarks: with DUOVELLA_FIRST_FRAME_REPORT=1 in the environment, a program prints
// one line once its window's first frame is on screen and quits. The line holds the monotonic
// clock then (a benchmark that noted the clock before starting the program gets the time from
// exec to the first frame), the time since main() began, and the peak resident memory so far:
//   first-frame monotonic-ns=123456789 since-main-ms=84.2 peak-rss-kib=80124
// Header-only over FirstFrame (in duovella_app, which every benchmark links), so the benchmarks'
// yardstick windows report in exactly the same way.

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <cstdio>
#include <ctime>

#include "app/FirstFrame.h"

namespace duovella {

class FirstFrameReport {
 public:
  FirstFrameReport() = delete;

  static bool requested() { return qEnvironmentVariable("DUOVELLA_FIRST_FRAME_REPORT") == QLatin1String("1"); }

  static qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
  }

  // Call first thing in main().
  static void noteMainStarted() { mainStartedNs() = monotonicNs(); }

  // Prints the line after the first frame of `window` and quits the application.
  static void onFirstFrame(QQuickWindow& window) {
    FirstFrame::after(window, QCoreApplication::instance(), [] {
      const qint64 now = monotonicNs();
      std::printf("first-frame monotonic-ns=%lld since-main-ms=%.1f peak-rss-kib=%lld\n", (long long)now,
                  double(now - mainStartedNs()) / 1e6, (long long)peakResidentKib());
      std::fflush(stdout);
      QCoreApplication::quit();
    });
  }

  // VmHWM of /proc/self/status.
  static qint64 peakResidentKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(status.readAll());
    const auto match = QRegularExpression(QStringLiteral("VmHWM:\\s*(\\d+)")).match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
  }

 private:
  static qint64& mainStartedNs() {
    static qint64 value = 0;
    return value;
  }
};

}  // namespace duovella
