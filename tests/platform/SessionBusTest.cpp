/*
 * Checks how SessionBus picks a bus address from an environment and passes it on to other
 * libraries. The choice is tested through addressIn(), which works on the environment it is given,
 * so the table needs no change to the process. The other tests build a SessionBus and call
 * exportAddress(), which does change the process variable, so they hold an EnvironmentValue that
 * puts it back. Listening local sockets stand in for a bus.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include "platform/SessionBus.h"
#include "support/EnvironmentValue.h"

namespace duovella {
namespace {

// A Qt message handler is a plain function pointer with no user data, so the captured lines have
// to live in a global.
QStringList logged;

void collect(QtMsgType, const QMessageLogContext&, const QString& message) { logged.append(message); }

TEST(SessionBus, IsTheAddressGivenElseTheUsersBusSocketElseNone) {
  QTemporaryDir withSocket;
  // Declared after its folder so that the socket closes before the folder is deleted.
  QLocalServer socket;
  ASSERT_TRUE(socket.listen(QDir(withSocket.path()).filePath(QStringLiteral("bus"))));
  QTemporaryDir withFile;
  // Has the name a bus socket would have, to show that an existing path is not enough and must be
  // a socket.
  QFile plain(QDir(withFile.path()).filePath(QStringLiteral("bus")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  QTemporaryDir empty;
  const QString socketAddress = QStringLiteral("unix:path=") + QDir(withSocket.path()).filePath(QStringLiteral("bus"));

  struct Case {
    const char* name;
    QString address;
    QString runtime;
    std::optional<QString> expected;
  };
  // A given address is returned unchanged even when the runtime folder has a socket. The exported
  // no-bus address also stops the search: paired with a folder that does have a socket, it still
  // gives no address.
  const std::vector<Case> cases = {
      {"address given", QStringLiteral("unix:path=/run/user/1000/bus"), empty.path(),
       QStringLiteral("unix:path=/run/user/1000/bus")},
      {"address wins over the socket", QStringLiteral("tcp:host=127.0.0.1,port=9"), withSocket.path(),
       QStringLiteral("tcp:host=127.0.0.1,port=9")},
      {"the socket in the runtime folder", QString(), withSocket.path(), socketAddress},
      {"a plain file is no bus", QString(), withFile.path(), std::nullopt},
      {"an empty runtime folder", QString(), empty.path(), std::nullopt},
      {"no runtime folder", QString(), QString(), std::nullopt},
      {"the no-bus address this app exports", SessionBus::kNoBusAddress, withSocket.path(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QProcessEnvironment environment;
    // Empty entries leave the variable unset, so those rows test a missing variable and not one
    // set to an empty value.
    if (!c.address.isEmpty()) environment.insert(SessionBus::kAddressVariable, c.address);
    if (!c.runtime.isEmpty()) environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.runtime);
    EXPECT_EQ(SessionBus::addressIn(environment), c.expected);
  }
}

TEST(SessionBus, WithoutABusItSaysSoOnceConnectsNothingAndTellsTheLibrariesNotToLaunchOne) {
  // Exporting changes the variable; the desktop's own address comes back at the end.
  const testing::EnvironmentValue address("DBUS_SESSION_BUS_ADDRESS");
  QTemporaryDir empty;
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), empty.path());
  // The list is global, so lines from an earlier run in the same process would spoil the count.
  logged.clear();
  const QtMessageHandler before = qInstallMessageHandler(collect);
  const SessionBus bus(environment);
  const QDBusConnection first = bus.connection();
  // Asking twice shows that the message appears once per bus and not once per connection.
  const QDBusConnection second = bus.connection();
  bus.exportAddress();
  // Restored before the checks so that later messages reach the usual handler and are not counted.
  qInstallMessageHandler(before);

  EXPECT_FALSE(bus.available());
  EXPECT_FALSE(first.isConnected());
  EXPECT_FALSE(second.isConnected());
  // Must stop the test on failure, because the next check indexes the first entry.
  ASSERT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(logged[0].contains(QStringLiteral("No session bus")));
  EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
  // What the libraries are told makes Qt's own lookup fail at once, without launching a bus.
  EXPECT_FALSE(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("told")).isConnected());
  // Qt keeps connections by name until they are dropped, so the name is released for later use.
  QDBusConnection::disconnectFromBus(QStringLiteral("told"));
}

TEST(SessionBus, ASocketFoundInTheRuntimeFolderIsWhatTheLibrariesAreTold) {
  const testing::EnvironmentValue address("DBUS_SESSION_BUS_ADDRESS");
  QTemporaryDir runtime;
  QLocalServer socket;
  // Has to listen before the bus is built, since the address is found by looking for this socket.
  // It never speaks D-Bus, so available() can be true without a completed connection.
  ASSERT_TRUE(socket.listen(QDir(runtime.path()).filePath(QStringLiteral("bus"))));
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  const SessionBus bus(environment);
  bus.exportAddress();
  EXPECT_TRUE(bus.available());
  EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"),
            (QStringLiteral("unix:path=") + QDir(runtime.path()).filePath(QStringLiteral("bus"))).toUtf8());
}

}  // namespace
}  // namespace duovella
