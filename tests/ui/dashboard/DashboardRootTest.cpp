// The root screen's switch between the first-run setup, the paired dashboard and the pairing gate,
// driven by the stored state and the fake room backend, and what the dashboard does each time it
// comes on screen.

#include <gtest/gtest.h>

#include "ui/dashboard/DashboardScreenTestSupport.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

struct RootCase {
  const char* name;
  bool setupDone;
  bool storedConnected;
  const char* expectedLayer;
};

class DashboardRootSwitch : public ::testing::TestWithParam<RootCase> {};

QStringList currentLayers(QQuickItem* root) {
  QStringList current;
  for (const char* name : {"setupLayer", "gateLayer", "dashboardLayer"}) {
    QQuickItem* layer = testing::itemNamed(root, name);
    if (layer && layer->property("current").toBool()) current.append(name);
  }
  return current;
}

TEST_P(DashboardRootSwitch, ShowsExactlyTheScreenOfTheState) {
  const RootCase& c = GetParam();
  testing::WarningCollector warnings;
  ScreenPhone phone;
  testing::storeDashboardState(phone, c.setupDone,
                               c.storedConnected ? std::optional(testing::dashboardPartner(phone)) : std::nullopt);
  QQuickItem* root = phone.load(testing::kDashboardScene);
  ASSERT_TRUE(root);
  phone.advance(0.5);

  EXPECT_EQ(currentLayers(root), QStringList{c.expectedLayer});
  // Only the current screen is built once the fade has ended.
  for (const char* name : {"setupLayer", "gateLayer", "dashboardLayer"}) {
    QQuickItem* layer = testing::itemNamed(root, name);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->isVisible(), QString(name) == c.expectedLayer) << name;
  }
  const QStringList problems = warnings.take();
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(States, DashboardRootSwitch,
                         ::testing::Values(RootCase{"SetupFirstEvenWhenConnected", false, true, "setupLayer"},
                                           RootCase{"SetupWhileWaiting", false, false, "setupLayer"},
                                           RootCase{"ConnectedShowsDashboard", true, true, "dashboardLayer"},
                                           RootCase{"WaitingShowsGate", true, false, "gateLayer"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DashboardRoot, CompletingSetupShowsTheRestoredDashboardAndStoresTheFlag) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  testing::storeDashboardState(phone, false, testing::dashboardPartner(phone));
  QQuickItem* root = phone.load(testing::kDashboardScene);
  ASSERT_TRUE(root);
  QQuickItem* setupLayer = testing::itemNamed(root, "setupLayer");
  ASSERT_TRUE(setupLayer);
  QQuickItem* setup = setupLayer->property("item").value<QQuickItem*>();
  ASSERT_TRUE(setup);
  QMetaObject::invokeMethod(setup, "setupCompleted");
  phone.advance(0.5);

  EXPECT_EQ(currentLayers(root), QStringList{"dashboardLayer"});
  EXPECT_FALSE(setupLayer->isVisible());
  EXPECT_EQ(phone.fake().preferences().boolean(UiSettings::kSetupKey), true);
  const QStringList problems = warnings.take();
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

TEST(DashboardRoot, PartnerLeavingFadesToTheGateAndBackAgain) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  const VitalSnapshot partner = testing::dashboardPartner(phone);
  testing::storeDashboardState(phone, true, partner);
  QQuickItem* root = phone.load(testing::kDashboardScene);
  ASSERT_TRUE(root);
  phone.advance(0.5);
  ASSERT_EQ(currentLayers(root), QStringList{"dashboardLayer"});
  // An open settings sheet goes with the dashboard and does not come back with it.
  phone.click(testing::itemNamed(root, "settingsButton"));
  ASSERT_TRUE(testing::itemNamed(root, "settingsSheet")->property("open").toBool());

  // The partner has left the room: the next poll turns the state into waiting.
  phone.fakeBackend()->setDefaultSyncResult(RoomSyncResult{});
  phone.advance(8.5);
  EXPECT_TRUE(phone.viewModel().partnerCloudState().isWaitingForPartner());
  EXPECT_EQ(currentLayers(root), QStringList{"gateLayer"});
  EXPECT_FALSE(testing::itemNamed(root, "settingsSheet")->property("open").toBool());
  EXPECT_FALSE(root->property("showSettingsSheet").toBool());

  phone.fakeBackend()->setDefaultSyncResult(RoomSyncResult{std::nullopt, partner});
  phone.advance(5.5);
  EXPECT_TRUE(phone.viewModel().partnerCloudState().isConnected());
  EXPECT_EQ(currentLayers(root), QStringList{"dashboardLayer"});
  phone.advance(0.5);
  EXPECT_FALSE(testing::itemNamed(root, "gateLayer")->isVisible());
  EXPECT_FALSE(testing::itemNamed(root, "settingsSheet")->property("open").toBool());
  const QStringList problems = warnings.take();
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

}  // namespace
}  // namespace duovella
