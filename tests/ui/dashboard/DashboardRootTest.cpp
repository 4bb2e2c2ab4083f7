// The root screen's switch between the first-run setup, the paired dashboard and the pairing gate,
// driven by the stored state and the fake room backend, and what the dashboard does each time it
// comes on screen.

#include <gtest/gtest.h>

#include "screen_support/RunningAnimations.h"
#include "ui/dashboard/DashboardScreenTestSupport.h"
#include "ui/kit/SpringMotion.h"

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

// Set up, paired and with the partner connected: the dashboard shows. Nothing may warn.
class DashboardRootConnected : public ::testing::Test {
 protected:
  void SetUp() override {
    partner = testing::dashboardPartner(phone);
    testing::storeDashboardState(phone, true, partner);
    root = phone.load(testing::kDashboardScene);
    ASSERT_TRUE(root);
    phone.advance(0.5);
    ASSERT_EQ(currentLayers(root), QStringList{"dashboardLayer"});
  }
  void TearDown() override {
    const QStringList problems = warnings.take();
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
  }

  testing::WarningCollector warnings;
  ScreenPhone phone;
  VitalSnapshot partner;
  QQuickItem* root = nullptr;
};

TEST_F(DashboardRootConnected, PartnerLeavingFadesToTheGateAndBackAgain) {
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
}

TEST_F(DashboardRootConnected, ScreensFadeAlongTheSwitchSpringAndOnlyTheShownOneRepeats) {
  QQuickItem* gateLayer = testing::itemNamed(root, "gateLayer");
  QQuickItem* dashboardLayer = testing::itemNamed(root, "dashboardLayer");
  ASSERT_TRUE(root->property("heartBeat").toBool());

  // The partner leaves: the gate fades in as the spring of a screen switch moves.
  phone.fakeBackend()->setDefaultSyncResult(RoomSyncResult{});
  for (int i = 0; i < 1000 && !gateLayer->property("current").toBool(); ++i) phone.advance(0.016);
  ASSERT_TRUE(gateLayer->property("current").toBool());
  const double start = gateLayer->opacity();
  phone.advance(0.112);
  const SpringMotion spring(0.28, 0.85);
  EXPECT_NEAR(gateLayer->opacity(), start + (1 - start) * spring.at(0.112, 0, 0, 1).value, 0.04);
  EXPECT_GT(dashboardLayer->opacity(), 0);
  EXPECT_LT(dashboardLayer->opacity(), 1);
  phone.advance(1.0);
  EXPECT_DOUBLE_EQ(gateLayer->opacity(), 1);
  EXPECT_FALSE(dashboardLayer->isVisible());

  // Behind the gate the heart pulse rests: what still repeats is the gate's own float, dots and
  // spinner, and nothing of the dashboard's.
  EXPECT_FALSE(root->property("heartBeat").toBool());
  const QList<testing::RunningAnimation> repeating = testing::repeatingAnimations(root);
  QQuickItem* gate = gateLayer->property("item").value<QQuickItem*>();
  ASSERT_TRUE(gate);
  EXPECT_EQ(repeating.size(), testing::repeatingAnimations(gate).size()) << testing::describe(repeating).toStdString();
  EXPECT_EQ(repeating.size(), 3) << testing::describe(repeating).toStdString();

  // Back on the dashboard, the pulse beats again.
  phone.fakeBackend()->setDefaultSyncResult(RoomSyncResult{std::nullopt, partner});
  phone.advance(5.5);
  phone.advance(1.0);
  EXPECT_TRUE(root->property("heartBeat").toBool());
  EXPECT_FALSE(gateLayer->isVisible());
}

}  // namespace
}  // namespace duovella
