// A start of the app writes its preferences file at most once: the profile store, the device
// identity's mirrors, the care switches' defaults, the setup flag and the first bundle publish all
// change values before the event loop first runs.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "app/DuovellaApp.h"
#include "model/CoupleProfileStore.h"
#include "model/DeviceIdentityKeychain.h"
#include "model/SharedSnapshotStore.h"
#include "model/VitalSnapshot.h"
#include "platform/JsonFilePreferences.h"
#include "screen_support/ScreenPhone.h"
#include "ui/shell/UiSettings.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

TEST(StartPreferences, AStartWritesThePreferencesAtMostOnce) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("preferences.json"));
  struct Case {
    const char* name;
    // What happened on the phone since the start before.
    std::function<void(Platform&)> meanwhile;
  };
  const std::vector<Case> starts = {
      {"first start", [](Platform&) {}},
      {"the next start", [](Platform&) {}},
      {"a start after setup", [](Platform& p) { p.preferences->setBoolean(UiSettings::kSetupKey, true); }},
      {"a start paired with a partner",
       [](Platform& p) {
         p.preferences->setString(CoupleProfileStore::kPairedRoomCodeKey, QStringLiteral("ROOM42"));
         const Instant now = Instant::fromReferenceSeconds(7.5e8);
         VitalSnapshot me = VitalSnapshot::demoPartnerNeva(now);
         me.id = *p.preferences->string(DeviceIdentityKeychain::kMirrorKey);
         SharedSnapshotStore::saveBundle(p, me, VitalSnapshot::demoPartnerNeva(now), QStringLiteral("ROOM42"), me.id,
                                         true);
       }},
  };
  for (const Case& c : starts) {
    SCOPED_TRACE(c.name);
    {
      FakePlatform earlier;
      JsonFilePreferences stored(path);
      earlier.platform().preferences = &stored;
      c.meanwhile(earlier.platform());
    }
    int writes = 0;
    JsonFilePreferences preferences(path, [&](QIODevice& file, const QByteArray& bytes) {
      ++writes;
      return file.write(bytes);
    });
    // As the app's own preferences are.
    preferences.setCoalescing(true);
    auto backend = std::make_shared<FakeCoupleSyncBackend>();
    backend->setHolding(true);
    ScreenPhone::Options options;
    options.backend = backend;
    options.beforeServices = [&](FakePlatform& phone) { phone.platform().preferences = &preferences; };
    ScreenPhone phone(options);
    DuovellaApp app(phone.services(), phone.ui());
    ASSERT_TRUE(phone.load(QStringLiteral("import Duovella\nDashboardView {}")));
    // The start's own tasks run and its debounced publish comes due.
    phone.advance(1.0);
    EXPECT_LE(writes, 1);
    EXPECT_TRUE(preferences.lastWriteSucceeded());
    // Nothing was lost: what the start holds is what the file holds.
    const QString deviceId = phone.viewModel().profileStore().deviceId();
    EXPECT_EQ(JsonFilePreferences(path).string(DeviceIdentityKeychain::kMirrorKey), deviceId);
  }
}

}  // namespace
}  // namespace duovella
