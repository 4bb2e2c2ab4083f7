// The composition root: the one-copy-per-profile check, the Linux platform, the app's services,
// the screens' context and the one window. Options: --window-title TEXT (tells two phones on one
// desktop apart) and --quit-after-first-frame (for start-up measurements).

#include <QtQml/qqmlextensionplugin.h>

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

#include "app/AppIdentity.h"
#include "app/DuovellaApp.h"
#include "platform/SingleInstance.h"
#include "app/WindowActivation.h"
#include "platform/LinuxPlatform.h"
#include "platform/Platform.h"
#include "services/AppServices.h"
#include "ui/shell/UiContext.h"
#include "ui/kit/UiFonts.h"

Q_IMPORT_QML_PLUGIN(DuovellaPlugin)

int main(int argc, char** argv) {
  using duovella::AppIdentity;
  using duovella::SingleInstance;

  QGuiApplication app(argc, argv);
  QGuiApplication::setOrganizationName(QStringLiteral("duovella"));
  QGuiApplication::setApplicationName(QStringLiteral("duovella"));
  QGuiApplication::setApplicationDisplayName(AppIdentity::displayName);
  // The window, the desktop entry and the notifications share one id.
  QGuiApplication::setDesktopFileName(AppIdentity::applicationId);
  QGuiApplication::setWindowIcon(QIcon(AppIdentity::iconResource));

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption titleOption(QStringLiteral("window-title"), QStringLiteral("Title of the window."),
                                       QStringLiteral("text"), AppIdentity::displayName);
  const QCommandLineOption firstFrameOption(QStringLiteral("quit-after-first-frame"),
                                            QStringLiteral("Quit once the first frame is shown."));
  parser.addOption(titleOption);
  parser.addOption(firstFrameOption);
  parser.process(app);

  // Before anything reads or writes the profile: two copies on one profile would overwrite each
  // other's preferences.
  SingleInstance instance(SingleInstance::defaultProfileFolder());
  switch (instance.start()) {
    case SingleInstance::Outcome::primary:
      break;
    case SingleInstance::Outcome::handedOver:
      std::fputs("Tevi is already running with this profile; brought its window to the front.\n", stderr);
      return 0;
    case SingleInstance::Outcome::unanswered:
      std::fputs("Tevi is already running with this profile but does not answer; not starting a second copy.\n",
                 stderr);
      return 1;
  }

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

  duovella::WindowActivation activation(*window);
  activation.follow(instance);
  if (auto* notifications = linux.platform().notifications) activation.follow(*notifications);

  if (parser.isSet(firstFrameOption)) {
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, &QGuiApplication::quit, Qt::QueuedConnection);
  }
  return app.exec();
}
