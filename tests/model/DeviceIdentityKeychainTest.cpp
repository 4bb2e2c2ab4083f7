/*
 * These tests run DeviceIdentityKeychain against a fake phone to fix which stored device id wins
 * and where it is copied. An id can sit in one keychain item and in two preference mirrors, and
 * resolving looks at the keychain first, then duovella.device_id, then shared.device_id, and
 * creates a UUID when none has a usable value. The id found is written back to the other stores.
 * While the keychain has not answered, a mirror supplies the id, and a later reconcile call writes
 * that id into the keychain.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "model/DeviceIdentityKeychain.h"
#include "platform/testing/FakePlatform.h"

namespace duovella {
namespace {

// Tests seed and read the keychain through this key, so they pass only while the resolver uses the
// same class, service and account. Changing the key on one side makes a seeded id look missing.
const KeychainItemKey kItem{Keychain::kGenericPassword, QStringLiteral("com.ruvo.duovella.device-identity"),
                            QStringLiteral("primary_device_id")};

// GoogleTest builds a new fixture object for each test, so keychain items and preferences from one
// test do not leak into the next.
class DeviceIdentityTest : public ::testing::Test {
 protected:
  FakePlatform phone;

  void putInKeychain(const QByteArray& value) {
    phone.keychain().add(kItem, value, Keychain::kAccessibleAfterFirstUnlockThisDeviceOnly);
  }
  std::optional<QString> mirror() { return phone.preferences().string("duovella.device_id"); }
  std::optional<QString> shared() { return phone.preferences().string("shared.device_id"); }
  // A failed read and an absent item both come back as nullopt, so a comparison with an expected
  // id fails in either case.
  std::optional<QByteArray> keychainValue() {
    const auto r = phone.keychain().read(kItem);
    return r.status == KeychainStatus::success ? r.data : std::nullopt;
  }
  QString resolve() { return DeviceIdentityKeychain::resolvePersistentDeviceId(phone.platform()); }
};

TEST_F(DeviceIdentityTest, KeychainWinsAndOverwritesBothMirrors) {
  // The stored value has spaces in front and a newline behind. The resolver trims it, so "
  // keychain-id\n" becomes "keychain-id" before it is returned and copied to the mirrors.
  putInKeychain("  keychain-id\n");
  phone.preferences().setString("duovella.device_id", "other-1");
  phone.preferences().setString("shared.device_id", "other-2");
  EXPECT_EQ(resolve(), QStringLiteral("keychain-id"));
  EXPECT_EQ(mirror(), QStringLiteral("keychain-id"));
  EXPECT_EQ(shared(), QStringLiteral("keychain-id"));
}

TEST_F(DeviceIdentityTest, FirstMirrorRefillsKeychainAndSecondMirror) {
  phone.preferences().setString("duovella.device_id", "mirror-id");
  phone.preferences().setString("shared.device_id", "other");
  EXPECT_EQ(resolve(), QStringLiteral("mirror-id"));
  EXPECT_EQ(keychainValue(), QByteArray("mirror-id"));
  EXPECT_EQ(shared(), QStringLiteral("mirror-id"));
  // The size is asserted before indexing, and a count of one also shows that refilling adds a
  // single item. The item has to carry the after-first-unlock, this-device-only accessibility.
  ASSERT_EQ(phone.keychain().items().size(), 1);
  EXPECT_EQ(phone.keychain().items()[0].accessibility, Keychain::kAccessibleAfterFirstUnlockThisDeviceOnly);
}

TEST_F(DeviceIdentityTest, SharedMirrorAloneRefillsTheOthers) {
  // An empty string in the first mirror counts as no id, so the search goes on to the shared one
  // and the empty entry is then overwritten.
  phone.preferences().setString("duovella.device_id", "");
  phone.preferences().setString("shared.device_id", "shared-id");
  EXPECT_EQ(resolve(), QStringLiteral("shared-id"));
  EXPECT_EQ(keychainValue(), QByteArray("shared-id"));
  EXPECT_EQ(mirror(), QStringLiteral("shared-id"));
}

TEST_F(DeviceIdentityTest, CreatesLowerCaseUuidAndKeepsItAfterwards) {
  // The queued UUID is in upper case with braces, while the stored id has to be lower case without
  // them. All stores must hold that exact text, because ids are compared as strings.
  phone.random().uuids = {QUuid("{3F2504E0-4F89-41D3-9A0C-0305E82C3301}")};
  const QString created = resolve();
  EXPECT_EQ(created, QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
  EXPECT_TRUE(
      QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(created).hasMatch());
  EXPECT_EQ(keychainValue(), created.toUtf8());
  EXPECT_EQ(mirror(), created);
  EXPECT_EQ(shared(), created);
  // Resolving again after the preferences are relaunched must give the same id and leave one
  // keychain item, not add a second.
  phone.relaunchPreferences();
  EXPECT_EQ(resolve(), created);
  EXPECT_EQ(phone.keychain().items().size(), 1);
}

TEST_F(DeviceIdentityTest, AMirrorServesWhileTheKeychainLoadsAndTheIdInUseSettlesInItAfterwards) {
  struct Case {
    const char* name;
    std::optional<QByteArray> inKeychain;
  };
  const Case cases[] = {
      {"keychain empty", std::nullopt}, {"same id", QByteArray("mirror-id")}, {"another id", QByteArray("other-id")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own phone, since the writes of one case would otherwise become the
    // starting state of the next.
    FakePlatform fresh;
    if (c.inKeychain) fresh.keychain().add(kItem, *c.inKeychain, Keychain::kAccessibleAfterFirstUnlockThisDeviceOnly);
    fresh.preferences().setString("duovella.device_id", "mirror-id");
    ASSERT_TRUE(DeviceIdentityKeychain::hasStoredMirror(fresh.platform()));
    // The item is seeded before this flag goes up, so the keychain already holds its value but
    // cannot report it yet.
    fresh.keychain().pending = true;
    EXPECT_EQ(DeviceIdentityKeychain::resolvePersistentDeviceId(fresh.platform()), QStringLiteral("mirror-id"));
    EXPECT_EQ(fresh.preferences().string("shared.device_id"), QStringLiteral("mirror-id"));
    // Untouched while it has not answered: it may hold this very id.
    EXPECT_EQ(fresh.keychain().items().size(), c.inKeychain ? 1 : 0);
    // Reconciling too early must change nothing: the item count stays at 0 for the empty case and
    // 1 for the other two.
    DeviceIdentityKeychain::reconcileWithKeychain(fresh.platform());
    EXPECT_EQ(fresh.keychain().items().size(), c.inKeychain ? 1 : 0);

    // Once the keychain answers, the id already handed out wins. In the "another id" case other-id
    // is replaced by mirror-id, the reverse of an ordinary resolve, because switching ids within a
    // running process would split its data between two identities.
    fresh.keychain().pending = false;
    DeviceIdentityKeychain::reconcileWithKeychain(fresh.platform());
    ASSERT_EQ(fresh.keychain().items().size(), 1);
    EXPECT_EQ(fresh.keychain().items()[0].data, QByteArray("mirror-id"));
    EXPECT_EQ(fresh.preferences().string("duovella.device_id"), QStringLiteral("mirror-id"));
    // Every later resolve in this process agrees with the one the stores already use.
    EXPECT_EQ(DeviceIdentityKeychain::resolvePersistentDeviceId(fresh.platform()), QStringLiteral("mirror-id"));
  }
}

TEST_F(DeviceIdentityTest, WithoutAnyMirrorAStartNeedsTheKeychain) {
  EXPECT_FALSE(DeviceIdentityKeychain::hasStoredMirror(phone.platform()));
  // An empty mirror does not count as stored, so hasStoredMirror stays false until one of the two
  // keys holds real text.
  phone.preferences().setString("duovella.device_id", "");
  EXPECT_FALSE(DeviceIdentityKeychain::hasStoredMirror(phone.platform()));
  phone.preferences().setString("shared.device_id", "shared-id");
  EXPECT_TRUE(DeviceIdentityKeychain::hasStoredMirror(phone.platform()));
}

TEST_F(DeviceIdentityTest, UnusableKeychainValuesCountAsMissing) {
  // The three values fail differently: the first is blank after trimming, the second is empty, and
  // the third is not valid UTF-8. Its length is passed explicitly as 3 bytes.
  for (const QByteArray& value : {QByteArray("   \n"), QByteArray(""), QByteArray("\xff\xfe\x80", 3)}) {
    FakePlatform fresh;
    fresh.keychain().add(kItem, value, Keychain::kAccessibleAfterFirstUnlockThisDeviceOnly);
    fresh.preferences().setString("shared.device_id", "from-mirror");
    EXPECT_EQ(DeviceIdentityKeychain::resolvePersistentDeviceId(fresh.platform()), QStringLiteral("from-mirror"));
    // The unusable item was replaced.
    EXPECT_EQ(fresh.keychain().read(kItem).data, QByteArray("from-mirror"));
  }
}

TEST_F(DeviceIdentityTest, FailingKeychainLeavesTheMirrorsCarryingTheIdentity) {
  // With the keychain failing, a new id is still created and returned, and the mirrors alone must
  // bring it back after a relaunch.
  phone.keychain().unavailable = true;
  const QString created = resolve();
  EXPECT_EQ(mirror(), created);
  EXPECT_EQ(shared(), created);
  phone.relaunchPreferences();
  EXPECT_EQ(resolve(), created);
  // When the keychain works again, the next resolve keeps the mirrored id and writes it there, so
  // an outage does not change the identity.
  phone.keychain().unavailable = false;
  EXPECT_EQ(resolve(), created);
  EXPECT_EQ(keychainValue(), created.toUtf8());
}

}  // namespace
}  // namespace duovella
