// Every QML file of the module compiles, and the root screen stands up in each of its states,
// without a single warning: a broken screen fails here rather than in front of a user.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QQmlComponent>
#include <QQuickItem>

#include "model/CoupleProfileStore.h"
#include "model/SharedSnapshotStore.h"
#include "screen_support/ScreenPhone.h"

namespace duovella {
namespace {

QStringList moduleFiles() {
  QStringList files;
  QDirIterator it(QStringLiteral(":/qt/qml/Duovella"), {QStringLiteral("*.qml")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

TEST(QmlModuleTest, EveryFileCompilesWithoutWarnings) {
  testing::WarningCollector warnings;
  testing::ScreenPhone phone;
  ASSERT_TRUE(phone.load(QStringLiteral("import QtQuick\nItem {}")));
  const QStringList files = moduleFiles();
  ASSERT_GE(files.size(), 8);
  for (const QString& file : files) {
    QQmlComponent component(&phone.engine(), QUrl(QStringLiteral("qrc") + file));
    EXPECT_TRUE(component.isReady()) << file.toStdString() << ": " << component.errorString().toStdString();
  }
  const QStringList seen = warnings.take();
  EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
}

// The root screen in each of its three states builds every screen the app shows.
TEST(QmlModuleTest, TheRootScreenStandsUpInEachStateWithoutWarnings) {
  testing::WarningCollector warnings;
  for (int state = 0; state < 3; ++state) {
    testing::ScreenPhone phone;
    if (state > 0) phone.ui().settings()->setHasCompletedInitialSetup(true);
    if (state > 1) {
      // A restored connected pairing, whose polls never answer.
      phone.fakeBackend()->setHolding(true);
      const Instant now = phone.fake().clock().now();
      phone.fake().preferences().setString(CoupleProfileStore::kPairedRoomCodeKey, QStringLiteral("ROOM42"));
      SharedSnapshotStore::saveBundle(phone.platform(), VitalSnapshot::demoPartnerNeva(now),
                                      VitalSnapshot::demoPartnerNeva(now), QStringLiteral("ROOM42"),
                                      QStringLiteral("me"), true);
    }
    ASSERT_TRUE(phone.load(QStringLiteral("import QtQuick\nimport Duovella\nDashboardView {}")));
    phone.advance(1.0);
    EXPECT_EQ(phone.viewModel().partnerCloudState().isConnected(), state == 2);
  }
  const QStringList seen = warnings.take();
  EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace duovella
