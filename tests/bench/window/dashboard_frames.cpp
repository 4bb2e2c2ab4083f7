// Frame times of a screen with its animations running, on the renderer the process is given
// (the software one in the benchmark): the paired dashboard, or the visual-kit window for
// comparison. Prints the median and 99th percentile of the time each frame took to synchronise
// and render, the frames drawn, and the process's CPU time, over the measured seconds.
//   bench_dashboard_frames [--kit] [--reduce-motion] [--seconds N]

#include <QtQml/qqmlextensionplugin.h>
#include <sys/resource.h>

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/CoupleProfileStore.h"
#include "model/SharedSnapshotStore.h"
#include "model/VitalSnapshot.h"
#include "platform/AppLifecycle.h"
#include "platform/testing/FakePlatform.h"
#include "services/AppServices.h"
#include "sync/FakeCoupleSyncBackend.h"
#include "ui/kit/UiFonts.h"
#include "ui/shell/UiContext.h"
#include "ui/shell/UiSettings.h"
#include "viewmodel/DashboardViewModel.h"

// Pulls the statically linked QML module into the executable; without it the "import Duovella" in
// the scenes below would not resolve.
Q_IMPORT_QML_PLUGIN(DuovellaPlugin)

namespace {

// User plus system time of all the process's threads since it started, so only the difference
// between two calls is useful.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Nearest rank, without interpolation. For 600 frames and p = 0.99 the index is 0.99 * 599 + 0.5,
// cut to 593; for four values the median is the third. The vector is taken by value, so sorting
// leaves the caller's order alone. No frames gives 0.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
  return values[index];
}

}  // namespace

// Fills a fake phone with a paired couple, shows the chosen scene in a window, and lets two timers
// mark the start and end of measuring while the frame handlers collect times. The second timer
// prints the line and quits.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  const QCommandLineOption kit(QStringLiteral("kit"),
                               QStringLiteral("The visual-kit window instead of the dashboard."));
  const QCommandLineOption still(QStringLiteral("reduce-motion"), QStringLiteral("Reduce motion on."));
  const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Measured seconds."), QStringLiteral("N"),
                                   QStringLiteral("10"));
  parser.addOptions({kit, still, seconds});
  parser.process(app);
  duovella::UiFonts::install();

  duovella::FakePlatform platform;
  platform.lifecycle().setApplicationState(duovella::ApplicationState::active);
  platform.accessibility().setReduceMotion(parser.isSet(still));
  auto& prefs = platform.preferences();
  // Setup done, a paired room and a stored bundle for the same room are all written before the
  // services and view model exist, so the dashboard finds a complete pairing when it starts.
  prefs.setBoolean(duovella::UiSettings::kSetupKey, true);
  prefs.setString(duovella::CoupleProfileStore::kPairedRoomCodeKey, QStringLiteral("ROOM42"));
  const auto now = platform.clock().now();
  // The user's own snapshot is the demo partner's with another identity, so both sides have a full
  // set of readings to draw.
  auto me = duovella::VitalSnapshot::demoPartnerNeva(now);
  me.id = QStringLiteral("me");
  me.displayName = QStringLiteral("阿一");
  me.avatarEmoji = QStringLiteral("cloud");
  duovella::SharedSnapshotStore::saveBundle(platform.platform(), me, duovella::VitalSnapshot::demoPartnerNeva(now),
                                            QStringLiteral("ROOM42"), QStringLiteral("me"), true);
  duovella::AppServices services(platform.platform(), QStringLiteral("http://127.0.0.1:9"));
  auto backend = std::make_shared<duovella::FakeCoupleSyncBackend>();
  backend->setHolding(true);  // no poll answers: the screen stays as it is
  // The factory holds its own reference to the backend, so each model it builds gets the same one,
  // with its calls held.
  duovella::UiContext ui(services, [backend](duovella::AppServices& s) {
    return std::make_unique<duovella::DashboardViewModel>(s, backend);
  });

  QQmlEngine engine;
  ui.install(engine);
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(&engine);
  const QByteArray qml = parser.isSet(kit) ? QByteArray(R"QML(
import QtQuick
import Duovella
Item {
    HealingAuroraBackground { anchors.fill: parent }
    GlassCard {
        anchors.centerIn: parent
        width: parent.width - 36
        cornerRadius: 30; padding: 16; tintColor: Mascot.primaryTint(Mascot.styleOf("cloud"))
        Column { MascotCharacterView { anchors.horizontalCenter: parent.horizontalCenter; style: Mascot.Cloud; mood: Mascot.Calm; size: 94 } }
    }
})QML")
                                           : QByteArray("import QtQuick\nimport Duovella\nDashboardView {}\n");
  // The scene is inline text, so it needs a URL for resolving relative names and for error
  // messages.
  component.setData(qml, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
  auto* root = qobject_cast<QQuickItem*>(component.create());
  // Null when the QML does not compile or its root is not an Item, as with a Window.
  if (!root) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(component.errorString()));
    return 1;
  }
  QQuickWindow window;
  window.resize(393, 852);
  // This sets only the visual parent and does not pass ownership, which is why the root is deleted
  // by hand at the end. It does not follow the window's size either, hence the explicit size.
  root->setParentItem(window.contentItem());
  root->setSize(QSizeF(393, 852));
  window.show();

  std::vector<double> frameMs;
  QElapsedTimer frameClock;
  bool measuring = false;
  // With a threaded render loop these signals come from the render thread. Direct connections run
  // the handlers there at once; queued ones would add the main thread's delay to the frame time.
  QObject::connect(
      &window, &QQuickWindow::beforeSynchronizing, &window, [&] { frameClock.start(); }, Qt::DirectConnection);
  QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [&] {
        // Frames are timed from the start of synchronising until the swap, in milliseconds. Those
        // of the settling period are not kept.
        if (measuring && frameClock.isValid()) frameMs.push_back(double(frameClock.nsecsElapsed()) / 1e6);
      },
      Qt::DirectConnection);

  double cpuAtStart = 0;
  QElapsedTimer wall;
  // Two seconds to settle (first frames, entry animations), then the measured window.
  QTimer::singleShot(2000, &app, [&] {
    measuring = true;
    cpuAtStart = cpuSeconds();
    wall.start();
  });
  // Both timers start counting now, so the default of 10 fires at 12,000 ms, ten seconds after
  // measuring began.
  QTimer::singleShot(2000 + int(parser.value(seconds).toDouble() * 1000), &app, [&] {
    // The real elapsed time is used rather than the requested one, since a busy event loop can
    // fire timers late. CPU is a share of one core: 15 s of CPU time over 10 s prints as 150 %.
    const double elapsed = wall.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuAtStart;
    std::printf("frames %zu in %.1f s; frame time median %.2f ms, p99 %.2f ms; CPU %.1f %%\n", frameMs.size(), elapsed,
                percentile(frameMs, 0.5), percentile(frameMs, 0.99), 100.0 * cpu / elapsed);
    app.quit();
  });
  const int status = app.exec();
  // Deleted while the window and the engine are still alive; both are locals that go when main
  // returns.
  delete root;
  return status;
}
