// Renders every registered screen state to a PNG (offscreen, software Qt Quick) and prints the
// folder. Usage: duovella_screenshots [OUTPUT_DIR] [NAME_FILTER]

#include <QtQml/qqmlextensionplugin.h>

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdio>

#include "screen_support/ScreenPhone.h"
#include "screenshots/Scenes.h"
#include "ui/UiFonts.h"

Q_IMPORT_QML_PLUGIN(DuovellaPlugin)

namespace duovella::screenshots {
std::vector<Scene>& registry() {
  static std::vector<Scene> scenes;
  return scenes;
}
}  // namespace duovella::screenshots

int main(int argc, char** argv) {
  qputenv("TZ", "Asia/Shanghai");
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  qputenv("QSG_RENDER_LOOP", "basic");
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("duovella-screenshots"));
  QStandardPaths::setTestModeEnabled(true);
  duovella::UiFonts::install();

  const QStringList args = app.arguments();
  const QString out = args.size() > 1 ? args[1] : QDir::temp().filePath(QStringLiteral("duovella-screenshots"));
  const QString filter = args.size() > 2 ? args[2] : QString();
  QDir().mkpath(out);
  int failures = 0;
  int written = 0;
  for (const auto& scene : duovella::screenshots::registry()) {
    if (!filter.isEmpty() && !scene.name.contains(filter)) continue;
    duovella::testing::ScreenPhone phone;
    if (scene.before) scene.before(phone);
    if (!phone.load(scene.qml, scene.width, scene.height)) {
      std::fprintf(stderr, "could not load scene %s\n", qUtf8Printable(scene.name));
      ++failures;
      continue;
    }
    phone.advance(scene.settleSeconds);
    if (scene.after) scene.after(phone);
    phone.advance(scene.settleSeconds);
    const QString path = QDir(out).filePath(scene.name + QStringLiteral(".png"));
    if (!phone.savePng(path)) {
      std::fprintf(stderr, "could not write %s\n", qUtf8Printable(path));
      ++failures;
      continue;
    }
    ++written;
  }
  std::printf("%d screenshots in %s\n", written, qUtf8Printable(QDir(out).absolutePath()));
  return failures == 0 ? 0 : 1;
}
