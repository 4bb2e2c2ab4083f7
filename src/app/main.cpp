// The composition root: the Linux platform, the app's services, the screens' context and the one
// window. Options: --window-title TEXT (tells two phones on one desktop apart) and
// --quit-after-first-frame (for start-up measurements).

#include <QtQml/qqmlextensionplugin.h>

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/DuovellaApp.h"
#include "platform/LinuxPlatform.h"
#include "services/AppServices.h"
#include "ui/UiContext.h"
#include "ui/UiFonts.h"

Q_IMPORT_QML_PLUGIN(DuovellaPlugin)

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QGuiApplication::setOrganizationName(QStringLiteral("duovella"));
  QGuiApplication::setApplicationName(QStringLiteral("duovella"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Tevi"));

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption titleOption(QStringLiteral("window-title"), QStringLiteral("Title of the window."),
                                       QStringLiteral("text"), QStringLiteral("Tevi"));
  const QCommandLineOption firstFrameOption(QStringLiteral("quit-after-first-frame"),
                                            QStringLiteral("Quit once the first frame is shown."));
  parser.addOption(titleOption);
  parser.addOption(firstFrameOption);
  parser.process(app);

  duovella::UiFonts::install();
  duovella::LinuxPlatform linux;
  duovella::AppServices services(linux.platform());
  duovella::UiContext ui(services);
  duovella::DuovellaApp duovellaApp(services, ui);

  QQmlApplicationEngine engine;
  ui.install(engine);
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQuickWindow* window = duovellaApp.showWindow(engine, parser.value(titleOption));
  if (!window) return 1;
  if (parser.isSet(firstFrameOption)) {
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, &QGuiApplication::quit, Qt::QueuedConnection);
  }
  return app.exec();
}
