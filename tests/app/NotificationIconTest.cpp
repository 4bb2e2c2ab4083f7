// The program as built: run from its build tree, its notifications carry the icon file of the
// source tree, which the notification service can draw without an installed icon.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/FakeNotificationServer.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "platform/LinuxPlatform.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionBus.h"
#include "support/EnvironmentValue.h"
#include "support/EventLoop.h"
#include "support/PrivateDBus.h"

namespace duovella {
namespace {

TEST(NotificationIconTest, TheBuiltProgramSendsItsSourceTreeIconWhileNoneIsInstalled) {
  QGuiApplication::setDesktopFileName(QStringLiteral("com.ruvo.duovella"));
  // No icon theme folder holds the app's icon.
  QTemporaryDir empty;
  testing::EnvironmentValue home("XDG_DATA_HOME", empty.path());
  testing::EnvironmentValue dirs("XDG_DATA_DIRS", empty.path());
  testing::PrivateDBus bus;
  ASSERT_TRUE(bus.ok());
  testing::FakeNotificationServer service;
  QDBusConnection server = bus.connect(QStringLiteral("server"));
  ASSERT_TRUE(server.registerObject(FreedesktopNotificationCenter::kPath, &service, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(server.registerService(FreedesktopNotificationCenter::kService));
  bus.exportAsSessionBus();
  {
    LinuxPlatform desktop{SessionBus(QProcessEnvironment::systemEnvironment())};
    // As after the app's first frame.
    desktop.startDesktopServices();
    desktop.platform().notifications->add(
        NotificationRequest{QStringLiteral("duovella.alert.stress"),
                            NotificationContent{QStringLiteral("A"), QStringLiteral("b"), false, QString()}, 0});
    ASSERT_TRUE(testing::pumpUntil([&] { return !service.notified.isEmpty(); }));
  }
  const QUrl icon(service.notified[0].appIcon);
  EXPECT_TRUE(icon.isLocalFile()) << service.notified[0].appIcon.toStdString();
  EXPECT_EQ(QFileInfo(icon.toLocalFile()).canonicalFilePath(),
            QFileInfo(QStringLiteral(DUOVELLA_SOURCE_DIR "/packaging/com.ruvo.duovella.svg")).canonicalFilePath());
}

}  // namespace
}  // namespace duovella
