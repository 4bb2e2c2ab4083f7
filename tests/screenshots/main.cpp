// Renders every registered screen state to a PNG and prints the folder.
// Usage: duovella_screenshots [--renderer=software|opengl] [OUTPUT_DIR] [NAME_FILTER]
//        duovella_screenshots [--renderer=...] --probe   (draws one empty frame, prints the renderer)
// The renderer may also come from DUOVELLA_RENDERER; software (offscreen) by default, opengl needs
// an X display. NAME_FILTER is a regular expression a scene's name must contain a match of.

#include <QtQml/qqmlextensionplugin.h>

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>

#include "screen_support/Renderer.h"
#include "screen_support/ScreenPhone.h"
#include "screenshots/Scenes.h"
#include "ui/kit/UiFonts.h"

// Refers to the statically linked QML plugin so that it is linked in and registered; without it
// the scenes' "import Duovella" would not resolve.
Q_IMPORT_QML_PLUGIN(DuovellaPlugin)

namespace duovella::screenshots {
// The registrars of the scene files run before main, in no fixed order between files. A static
// inside the function is built on the first call, so the list exists whichever file comes first.
// The order of scenes from different files is not fixed either.
std::vector<Scene>& registry() {
  static std::vector<Scene> scenes;
  return scenes;
}
}  // namespace duovella::screenshots

// Exit codes: 0 when all went well, 1 when a scene failed or none was written, 2 for a bad
// argument or a renderer that can't be prepared, 3 when another renderer than the chosen one did
// the drawing.
int main(int argc, char** argv) {
  using duovella::testing::Renderer;
  // The environment gives the starting value and an argument overwrites it; of several arguments
  // the last one counts.
  QString rendererText = qEnvironmentVariable("DUOVELLA_RENDERER", QStringLiteral("software"));
  QStringList positional;
  bool probe = false;
  for (int i = 1; i < argc; ++i) {
    // 11 is the length of "--renderer=", both for the comparison and for skipping to the value.
    if (std::strncmp(argv[i], "--renderer=", 11) == 0) {
      rendererText = QString::fromLocal8Bit(argv[i] + 11);
    } else if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc) {
      rendererText = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--probe") == 0) {
      probe = true;
    } else {
      positional.append(QString::fromLocal8Bit(argv[i]));
    }
  }
  const std::optional<Renderer> renderer = duovella::testing::rendererNamed(rendererText);
  if (!renderer) {
    std::fprintf(stderr, "unknown renderer \"%s\" (software or opengl)\n", qUtf8Printable(rendererText));
    return 2;
  }
  // Has to come before the QGuiApplication, whose constructor picks the platform plugin.
  if (const QString error = duovella::testing::prepareRenderer(*renderer); !error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(error));
    return 2;
  }
  // A fixed time zone keeps local times in the pictures the same on every machine.
  qputenv("TZ", "Asia/Shanghai");
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("duovella-screenshots"));
  // Sends the standard data and settings folders to test locations, away from those of a real
  // user.
  QStandardPaths::setTestModeEnabled(true);
  // Comes after the application object, which Qt's font database needs.
  duovella::UiFonts::install();

  // Ends before the output folder is made, so a probe leaves no files behind.
  if (probe) {
    duovella::testing::ScreenPhone phone;
    if (!phone.load(QStringLiteral("import QtQuick\nItem {}"), 16, 16) || phone.grab().isNull()) return 1;
    std::printf("renderer: %s\n", qUtf8Printable(duovella::testing::describeGraphics(phone.window())));
    const QString mismatch = duovella::testing::rendererMismatch(phone.window(), *renderer);
    if (!mismatch.isEmpty()) std::fprintf(stderr, "%s\n", qUtf8Printable(mismatch));
    return mismatch.isEmpty() ? 0 : 3;
  }

  const QString out =
      !positional.isEmpty() ? positional[0] : QDir::temp().filePath(QStringLiteral("duovella-screenshots"));
  // The search isn't anchored: "gate-error" picks four scenes, one for each scheme and height. The
  // filter is the second positional argument, so it can be given only along with a folder.
  const QRegularExpression filter(positional.size() > 1 ? positional[1] : QString());
  if (!filter.isValid()) {
    std::fprintf(stderr, "bad name filter: %s\n", qUtf8Printable(filter.errorString()));
    return 2;
  }
  QDir().mkpath(out);
  int failures = 0;
  int written = 0;
  QString graphics;
  for (const auto& scene : duovella::screenshots::registry()) {
    if (!filter.match(scene.name).hasMatch()) continue;
    // A new phone for each scene, so no profile, scheme or backend setting leaks into the next
    // picture.
    duovella::testing::ScreenPhone phone;
    if (scene.before) scene.before(phone);
    if (!phone.load(scene.qml, scene.width, scene.height)) {
      std::fprintf(stderr, "could not load scene %s\n", qUtf8Printable(scene.name));
      ++failures;
      continue;
    }
    // The first wait lets the entry animations end before the hook acts on the screen, the second
    // lets the hook's own effects settle. At the default 0.6 that makes 1.2 seconds of test time.
    phone.advance(scene.settleSeconds);
    if (scene.after) scene.after(phone);
    phone.advance(scene.settleSeconds);
    const QImage picture = phone.grab();
    // A fall-back to another renderer would make every picture of this run a picture of that one.
    if (const QString mismatch = duovella::testing::rendererMismatch(phone.window(), *renderer); !mismatch.isEmpty()) {
      std::fprintf(stderr, "scene %s: %s\n", qUtf8Printable(scene.name), qUtf8Printable(mismatch));
      // Ends the run at once, unlike the failures around it, which are counted while the next
      // scene goes on.
      return 3;
    }
    if (graphics.isEmpty()) {
      graphics = duovella::testing::describeGraphics(phone.window());
      std::printf("renderer: %s\n", qUtf8Printable(graphics));
    }
    // One pixel per point, so that pictures of both renderers line up.
    if (picture.size() != QSize(scene.width, scene.height)) {
      std::fprintf(stderr, "scene %s: picture is %d×%d, the window %d×%d\n", qUtf8Printable(scene.name),
                   picture.width(), picture.height(), scene.width, scene.height);
      ++failures;
      continue;
    }
    const QString path = QDir(out).filePath(scene.name + QStringLiteral(".png"));
    if (!picture.save(path, "PNG")) {
      std::fprintf(stderr, "could not write %s\n", qUtf8Printable(path));
      ++failures;
      continue;
    }
    ++written;
  }
  std::printf("%d screenshots in %s\n", written, qUtf8Printable(QDir(out).absolutePath()));
  // A filter that matches no scene writes nothing and so gives 1, not a silent success.
  return failures == 0 && written > 0 ? 0 : 1;
}
