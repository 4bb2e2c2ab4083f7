#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>

#include "platform/SecretServiceKeychain.h"
#include "support/PrivateDBus.h"

namespace duovella {
namespace {

const KeychainItemKey kKey{Keychain::kGenericPassword, QStringLiteral("com.ruvo.duovella.device-identity"),
                           QStringLiteral("primary_device_id")};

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
  testing::PrivateDBus bus;
  ASSERT_TRUE(bus.ok());
  bus.exportAsSessionBus();
  SecretServiceKeychain keychain;
  expectEveryCallFails(keychain);
}

TEST(SecretServiceKeychain, ItemsOfTwoProfilesAreKeptApart) {
  const auto a = SecretServiceKeychain::attributes(kKey, QStringLiteral("/home/bo/.config/phone-a/duovella/duovella"));
  const auto b = SecretServiceKeychain::attributes(kKey, QStringLiteral("/home/bo/.config/phone-b/duovella/duovella"));
  EXPECT_NE(a, b);
  // Within a profile an item is still found by its class, service and account alone.
  for (const auto& attributes : {a, b}) {
    EXPECT_EQ(attributes.value(QStringLiteral("class")), kKey.itemClass);
    EXPECT_EQ(attributes.value(QStringLiteral("service")), kKey.service);
    EXPECT_EQ(attributes.value(QStringLiteral("account")), kKey.account);
  }
  const KeychainItemKey other{kKey.itemClass, kKey.service, QStringLiteral("other")};
  EXPECT_NE(SecretServiceKeychain::attributes(other, QStringLiteral("/p")),
            SecretServiceKeychain::attributes(kKey, QStringLiteral("/p")));
  // By default the profile is this process's preference folder.
  EXPECT_EQ(QDir(SecretServiceKeychain::defaultProfile()),
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
}

// Owns the secret service's name but never answers, like a service that hangs.
class SilentService : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

TEST(SecretServiceKeychain, GivesUpOnAServiceThatNeverAnswers) {
  testing::PrivateDBus bus;
  ASSERT_TRUE(bus.ok());
  bus.exportAsSessionBus();
  QDBusConnection connection = bus.connect(QStringLiteral("silent-secrets"));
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
}

}  // namespace
}  // namespace duovella
