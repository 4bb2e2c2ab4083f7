// The paired dashboard: light and dark, focused on each side, with and without the partner's
// weather, with a reply receipt, with a toast, half-way through a tap's focus switch, at the
// heights of small, usual and large phones.

#include "screenshots/Scenes.h"
#include "services/CareNotificationService.h"
#include "ui/dashboard/DashboardScreenTestSupport.h"

namespace duovella::screenshots {

namespace {

struct DashboardState {
  bool dark = false;
  bool focusMe = false;
  bool partnerWeather = true;
  bool receipt = false;
  bool toast = false;
  // A tap on the own mascot, pictured part-way through the focus spring (tints on their way,
  // values counting).
  bool tapMe = false;
};

Scene dashboardScene(const QString& name, int height, DashboardState state) {
  Scene scene;
  scene.name = name;
  scene.qml = testing::kDashboardScene;
  scene.height = height;
  scene.before = [state](testing::ScreenPhone& phone) {
    phone.ui().setColorScheme(state.dark ? ColorScheme::dark : ColorScheme::light);
    testing::storeDashboardState(phone, true,
                                 testing::dashboardPartner(phone, QStringLiteral("小雨"), state.partnerWeather));
  };
  scene.after = [state](testing::ScreenPhone& phone) {
    if (state.focusMe) phone.viewModel().setFocusedPerson(DashboardViewModel::FocusedPerson::me);
    if (state.receipt)
      phone.fake().inAppNotifications().post(CareNotificationService::kDidTriggerQuickCareFromWrist,
                                             QStringLiteral("已回复小雨：抱抱收到啦 ☁️"));
    phone.advance(0.3);
    // A toast is shown last, so that it is still there for the picture.
    if (state.toast) phone.viewModel().pokeMascot(DashboardViewModel::FocusedPerson::partner);
    if (state.tapMe) phone.click(phone.find(QStringLiteral("mascotButton")));
  };
  if (state.tapMe) scene.settleSeconds = 0.08;
  return scene;
}

std::vector<Scene> dashboardScenes() {
  std::vector<Scene> scenes;
  for (bool dark : {false, true}) {
    const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    for (int height : {667, 852, 932}) {
      scenes.push_back(dashboardScene(QStringLiteral("dashboard-partner-%1-%2").arg(scheme).arg(height), height,
                                      DashboardState{.dark = dark}));
    }
    scenes.push_back(dashboardScene(QStringLiteral("dashboard-me-%1-852").arg(scheme), 852,
                                    DashboardState{.dark = dark, .focusMe = true}));
    scenes.push_back(dashboardScene(QStringLiteral("dashboard-no-partner-weather-%1-852").arg(scheme), 852,
                                    DashboardState{.dark = dark, .partnerWeather = false}));
    scenes.push_back(dashboardScene(QStringLiteral("dashboard-receipt-%1-852").arg(scheme), 852,
                                    DashboardState{.dark = dark, .receipt = true}));
    scenes.push_back(dashboardScene(QStringLiteral("dashboard-toast-%1-852").arg(scheme), 852,
                                    DashboardState{.dark = dark, .toast = true}));
    scenes.push_back(dashboardScene(QStringLiteral("dashboard-focus-switching-%1-852").arg(scheme), 852,
                                    DashboardState{.dark = dark, .tapMe = true}));
  }
  return scenes;
}

}  // namespace

DUOVELLA_SCENES(dashboardScenes);

}  // namespace duovella::screenshots
