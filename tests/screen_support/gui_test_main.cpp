// Entry of the screen tests: a GUI application on the offscreen platform with the software
// renderer, the app's fonts, test-mode standard paths and a fixed time zone.

#include <QtQml/qqmlextensionplugin.h>
#include <gmock/gmock.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QStandardPaths>

#include "screen_support/Renderer.h"
#include "ui/kit/UiFonts.h"

Q_IMPORT_QML_PLUGIN(DuovellaPlugin)

int main(int argc, char** argv) {
  qputenv("TZ", qgetenv("DUOVELLA_TEST_TZ").isEmpty() ? QByteArray("Asia/Shanghai") : qgetenv("DUOVELLA_TEST_TZ"));
  duovella::testing::prepareRenderer(duovella::testing::Renderer::software);
  QGuiApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("duovella-tests"));
  QCoreApplication::setApplicationName(QStringLiteral("duovella-tests"));
  QStandardPaths::setTestModeEnabled(true);
  duovella::UiFonts::install();
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
