/*
 * Checks how SecretServiceKeychain answers while its D-Bus service is absent, failing or silent,
 * without needing a real secret service. Control runs from construction through start(), which
 * takes the keys to look up, to isReady(). Until then a read of a key whose value is unknown is
 * pending, and afterwards it fails if the lookup did. Time comes from a ManualClock, so the wait
 * for a silent service passes only when a test advances it. The bus address must be in the
 * environment before the keychain is built.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/SecretServiceKeychain.h"
#include "platform/testing/ManualClock.h"
#include "support/EnvironmentValue.h"
#include "support/EventLoop.h"
#include "support/PrivateDBus.h"

namespace duovella {
namespace {

using testing::pumpUntil;

const KeychainItemKey kKey{Keychain::kGenericPassword, QStringLiteral("com.ruvo.duovella.device-identity"),
                           QStringLiteral("primary_device_id")};
// Differs from kKey only in the account, so mixing the two up would mean the account is ignored.
const KeychainItemKey kOther{Keychain::kGenericPassword, QStringLiteral("com.ruvo.duovella.device-identity"),
                             QStringLiteral("other")};

// Called both before and after start(), since without a bus the answer must be the same failure at
// either point and never pending.
void expectEveryCallFails(SecretServiceKeychain& keychain) {
  EXPECT_EQ(keychain.read(kKey).status, KeychainStatus::failed);
  EXPECT_FALSE(keychain.read(kKey).data);
  EXPECT_EQ(keychain.add(kKey, "secret", Keychain::kAccessibleAfterFirstUnlockThisDeviceOnly), KeychainStatus::failed);
  EXPECT_EQ(keychain.remove(kKey), KeychainStatus::failed);
}

TEST(SecretServiceKeychain, WithoutASessionBusEveryCallFailsAtOnceAndTheStartIsReadyAtOnce) {
  ManualClock clock;
  SecretServiceKeychain keychain(clock, false);
  expectEveryCallFails(keychain);
  int ready = 0;
  // Connected before start() because the signal is emitted during that call. No event loop runs
  // afterwards, so a later connection would miss it.
  QObject::connect(&keychain, &SecretServiceKeychain::ready, [&] { ++ready; });
  keychain.start({kKey});
  EXPECT_TRUE(keychain.isReady());
  EXPECT_EQ(ready, 1);
  expectEveryCallFails(keychain);
}

TEST(SecretServiceKeychain, ReadsArePendingUntilTheServiceAnswersAndFailWhenItCannot) {
  testing::PrivateDBus bus;
  ASSERT_TRUE(bus.ok());
  bus.exportAsSessionBus();
  // This clock is never advanced, so readiness here must come from the failed lookup and not from
  // the wait running out.
  ManualClock clock;
  SecretServiceKeychain keychain(clock, true);
  EXPECT_EQ(keychain.read(kKey).status, KeychainStatus::pending) << "not started";
  keychain.start({kKey});
  // No secret service on this bus: the lookup fails, and so do reads afterwards.
  ASSERT_TRUE(pumpUntil([&] { return keychain.isReady(); }));
  EXPECT_EQ(keychain.read(kKey).status, KeychainStatus::failed);
}

// A session bus that takes connections and never says a word, like a bus or service that hangs.
class SilentBus {
 public:
  // Connections are accepted and kept open, but nothing is read or sent, so a client sees neither
  // an answer nor a disconnect.
  SilentBus() {
    server_.listen(QDir(folder_.path()).filePath(QStringLiteral("bus")));
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      while (QLocalSocket* socket = server_.nextPendingConnection()) socket->setParent(&server_);
    });
    address_.set(QStringLiteral("unix:path=") + server_.fullServerName());
  }
  bool ok() const { return server_.isListening(); }

 private:
  QTemporaryDir folder_;
  QLocalServer server_;
  // Declared last and so destroyed first: the environment stops pointing at the socket before the
  // server closes and the folder is deleted.
  testing::EnvironmentValue address_{"DBUS_SESSION_BUS_ADDRESS"};
};

TEST(SecretServiceKeychain, AServiceThatNeverAnswersNeverHoldsTheCallerAndIsGivenUpAfterTheWait) {
  SilentBus bus;
  ASSERT_TRUE(bus.ok());
  ManualClock clock;
  SecretServiceKeychain keychain(clock, true, 0.3);
  keychain.start({kKey});
  // Gives the connection attempt a chance to run. Returning at all shows that neither start() nor
  // the event loop blocks on the silent bus.
  QCoreApplication::processEvents();
  EXPECT_FALSE(keychain.isReady());
  EXPECT_EQ(keychain.read(kKey).status, KeychainStatus::pending);
  // Writes answer from what this process knows, and read back at once.
  EXPECT_EQ(keychain.add(kOther, "mine", Keychain::kAccessibleAfterFirstUnlockThisDeviceOnly), KeychainStatus::success);
  // The second add is refused and must not overwrite, which is why the read below still finds
  // "mine".
  EXPECT_EQ(keychain.add(kOther, "again", Keychain::kAccessibleAfterFirstUnlockThisDeviceOnly),
            KeychainStatus::duplicateItem);
  EXPECT_EQ(keychain.read(kOther).data, QByteArray("mine"));
  EXPECT_EQ(keychain.remove(kOther), KeychainStatus::success);
  // After the removal the key is known to be gone, so the answer is itemNotFound and not pending,
  // although the service has said nothing.
  EXPECT_EQ(keychain.read(kOther).status, KeychainStatus::itemNotFound);
  EXPECT_EQ(keychain.remove(kOther), KeychainStatus::itemNotFound);

  // The wait was set to 0.3: at 0.29 the keychain must still be waiting, and the last 0.01 ends it
  // and turns the pending read into a failure.
  clock.advance(0.29);
  EXPECT_FALSE(keychain.isReady());
  clock.advance(0.01);
  EXPECT_TRUE(keychain.isReady());
  EXPECT_EQ(keychain.read(kKey).status, KeychainStatus::failed);
}

// The profile must make the attributes differ, while class, service and account keep their plain
// values.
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
  EXPECT_NE(SecretServiceKeychain::attributes(kOther, QStringLiteral("/p")),
            SecretServiceKeychain::attributes(kKey, QStringLiteral("/p")));
  // By default the profile is this process's preference folder.
  EXPECT_EQ(QDir(SecretServiceKeychain::defaultProfile()),
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
}

}  // namespace
}  // namespace duovella
