#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/SecretServiceKeychain.h"

namespace duovella {
namespace {

const KeychainItemKey kKey{Keychain::kGenericPassword, QStringLiteral("com.ruvo.duovella.device-identity"),
                           QStringLiteral("primary_device_id")};

// A private session bus for one test, with no activatable services (so no keyring daemon of the
// machine starts on it); restores the process environment afterwards.
class PrivateBus {
 public:
  PrivateBus() {
    previous_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
      file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                 "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig><type>session</type><listen>unix:dir=" + folder_.path().toUtf8() +
                 "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    file.close();
    daemon_.start(QStringLiteral("dbus-daemon"), {"--config-file=" + config, "--nofork", "--print-address"});
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
      address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
  }
  ~PrivateBus() {
    qputenv("DBUS_SESSION_BUS_ADDRESS", previous_);
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  const QString& address() const { return address_; }

 private:
  QTemporaryDir folder_;
  QByteArray previous_;
  QProcess daemon_;
  QString address_;
};

void expectEveryCallFails(SecretServiceKeychain& keychain) {
  EXPECT_EQ(keychain.read(kKey).status, KeychainStatus::failed);
  EXPECT_FALSE(keychain.read(kKey).data);
  EXPECT_EQ(keychain.add(kKey, "secret", Keychain::kAccessibleAfterFirstUnlockThisDeviceOnly), KeychainStatus::failed);
  EXPECT_EQ(keychain.remove(kKey), KeychainStatus::failed);
}

TEST(SecretServiceKeychain, FailsWithoutASessionBus) {
  const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/duovella-test-bus");
  SecretServiceKeychain keychain;
  expectEveryCallFails(keychain);
  qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
}

TEST(SecretServiceKeychain, FailsWhenNoSecretServiceIsOnTheBus) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty());
  SecretServiceKeychain keychain;
  expectEveryCallFails(keychain);
}

// Owns the secret service's name but never answers, like a service that hangs.
class SilentService : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

TEST(SecretServiceKeychain, GivesUpOnAServiceThatNeverAnswers) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty());
  QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("silent-secrets"));
  ASSERT_TRUE(connection.isConnected());
  SilentService service;
  ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath));
  ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.secrets")));

  SecretServiceKeychain keychain(std::chrono::milliseconds(300));
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_EQ(keychain.read(kKey).status, KeychainStatus::failed);
  EXPECT_EQ(keychain.add(kKey, "secret", Keychain::kAccessibleAfterFirstUnlockThisDeviceOnly), KeychainStatus::failed);
  // Bounded: far below the 25 s D-Bus default a blocking call would wait.
  EXPECT_LT(elapsed.elapsed(), 10000);
  connection.unregisterService(QStringLiteral("org.freedesktop.secrets"));
  QDBusConnection::disconnectFromBus(QStringLiteral("silent-secrets"));
}

}  // namespace
}  // namespace duovella
