// The composition root: the one-copy-per-profile check, the renderer, the Linux platform, the
// app's services, the screens' context and the one window; the desktop services once the first
// frame is on screen. Options: --window-title TEXT (tells two phones on one desktop apart) and
// --quit-after-first-frame (for start-up measurements; DUOVELLA_FIRST_FRAME_REPORT=1 also prints
// the time, see FirstFrameReport).

#include <QtQml/qqmlextensionplugin.h>

#include <QCommandLineParser>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

#include "app/AppIdentity.h"
#include "app/DuovellaApp.h"
#include "app/FirstFrame.h"
#include "app/FirstFrameReport.h"
#include "app/RendererChoice.h"
#include "app/WindowActivation.h"
#include "model/DeviceIdentityKeychain.h"
#include "platform/LinuxPlatform.h"
#include "platform/Platform.h"
#include "platform/SecretServiceKeychain.h"
#include "platform/SessionBus.h"
#include "platform/SingleInstance.h"
#include "services/AppServices.h"
#include "ui/kit/UiFonts.h"
#include "ui/shell/UiContext.h"

Q_IMPORT_QML_PLUGIN(DuovellaPlugin)

int main(int argc, char** argv) {
  using duovella::AppIdentity;
  using duovella::DeviceIdentityKeychain;
  using duovella::SingleInstance;
  duovella::FirstFrameReport::noteMainStarted();

  // Before Qt or GLib look for a bus by themselves, which would launch one when none runs.
  const duovella::SessionBus sessionBus(QProcessEnvironment::systemEnvironment());
  sessionBus.exportAddress();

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

  duovella::RendererChoice::apply();
  duovella::UiFonts::install();
  duovella::LinuxPlatform linux(sessionBus);
  duovella::SecretServiceKeychain& keychain = linux.keychain();
  const QList<duovella::KeychainItemKey> keychainItems{DeviceIdentityKeychain::itemKey()};
  if (!DeviceIdentityKeychain::hasStoredMirror(linux.platform())) {
    // No identity in the preferences (a first start, or wiped preferences): the keychain may still
    // hold this phone's, so its answer comes before the identity is used. The loop keeps running.
    keychain.start(keychainItems);
    QEventLoop waitForKeychain;
    QObject::connect(&keychain, &duovella::SecretServiceKeychain::ready, &waitForKeychain, &QEventLoop::quit);
    if (!keychain.isReady()) waitForKeychain.exec();
  }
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

  // What the first frame does not need starts once it is on screen.
  duovella::FirstFrame::after(*window, &app, [&] {
    linux.startDesktopServices();
    QObject::connect(&keychain, &duovella::SecretServiceKeychain::ready, &app,
                     [&] { DeviceIdentityKeychain::reconcileWithKeychain(linux.platform()); });
    if (keychain.isReady())
      DeviceIdentityKeychain::reconcileWithKeychain(linux.platform());
    else
      keychain.start(keychainItems);
  });

  if (duovella::FirstFrameReport::requested()) {
    duovella::FirstFrameReport::onFirstFrame(*window);
  } else if (parser.isSet(firstFrameOption)) {
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, &QGuiApplication::quit, Qt::QueuedConnection);
  }
  return app.exec();
}
