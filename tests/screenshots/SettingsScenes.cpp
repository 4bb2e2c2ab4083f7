// The settings sheet shown by a host (inside an open BottomSheet over the canvas), paired and
// not, light and dark, and the care card with notifications allowed and not.

#include <algorithm>

#include "model/CoupleProfileStore.h"
#include "screenshots/Scenes.h"
#include "support/CapturedTask.h"
#include "sync/RoomSyncResult.h"

namespace duovella::screenshots {

namespace {
QString schemeName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

const QString kSheetHost = QStringLiteral(R"QML(
import QtQuick
import Duovella
Rectangle {
    id: host
    color: App.canvasBase
    property bool open: true
    BottomSheet {
        id: sheet
        open: host.open
        background: settingsView.topEdgeColor
        onDismissed: host.open = false
        SettingsSheetView {
            id: settingsView
            anchors.fill: parent
            viewModel: App.viewModel
            shown: sheet.open
        }
    }
})QML");

const QString kCareCard = QStringLiteral(R"QML(
import QtQuick
import Duovella
Rectangle {
    color: App.canvasBase
    CareNotificationSettingsCard {
        x: 18
        y: 30
        width: parent.width - 36
        careService: App.careService
    }
})QML");

void pairConnected(testing::ScreenPhone& phone) {
  phone.fake().preferences().setString(CoupleProfileStore::kDraftRoomCodeKey, QStringLiteral("MYCODE"));
  phone.viewModel().profileStore().setNickname(QStringLiteral("小满"));
  phone.viewModel().profileStore().setAvatarEmoji(QStringLiteral("bunny"));
  // Every room read finds the partner.
  phone.fakeBackend()->setDefaultSyncResult(
      RoomSyncResult{std::nullopt, VitalSnapshot::demoPartnerNeva(phone.platform().clock->now())});
  testing::CapturedTask<bool> bind(phone.viewModel().bindToRoom(QStringLiteral("K7M2QX"), true, false));
  phone.settle();
}

std::vector<Scene> settingsScenes() {
  std::vector<Scene> scenes;
  for (bool dark : {false, true}) {
    const auto scheme = [dark](testing::ScreenPhone& phone) {
      phone.ui().setColorScheme(dark ? ColorScheme::dark : ColorScheme::light);
    };
    scenes.push_back(
        Scene{QStringLiteral("settings-sheet-unpaired-%1").arg(schemeName(dark)), kSheetHost, 393, 852, scheme, {}});
    scenes.push_back(Scene{QStringLiteral("settings-sheet-paired-%1").arg(schemeName(dark)),
                           kSheetHost,
                           393,
                           852,
                           [scheme](testing::ScreenPhone& phone) {
                             scheme(phone);
                             pairConnected(phone);
                             phone.viewModel().profileStore().setPreferLiveHealthKit(true);
                           },
                           {}});
    // Scrolled to the end, after a health refresh, and with the unpair dialog open.
    for (bool dialog : {false, true}) {
      scenes.push_back(Scene{QStringLiteral("settings-sheet-paired-end%1-%2")
                                 .arg(dialog ? QStringLiteral("-dialog") : QString(), schemeName(dark)),
                             kSheetHost, 393, 852,
                             [scheme](testing::ScreenPhone& phone) {
                               scheme(phone);
                               pairConnected(phone);
                               testing::CapturedTask<bool> refresh([](DashboardViewModel& model) -> QCoro::Task<bool> {
                                 co_await model.connectAndRefreshHealthKit(false);
                                 co_return true;
                               }(phone.viewModel()));
                               phone.settle();
                             },
                             [dialog](testing::ScreenPhone& phone) {
                               if (QQuickItem* scroll = phone.find(QStringLiteral("settingsScroll"))) {
                                 const double end = scroll->property("contentHeight").toDouble() - scroll->height();
                                 scroll->setProperty("contentY", std::max(0.0, end));
                               }
                               phone.settle();
                               if (dialog) phone.click(phone.find(QStringLiteral("unpairButton")));
                             }});
    }
    scenes.push_back(Scene{QStringLiteral("settings-care-card-allowed-%1").arg(schemeName(dark)),
                           kCareCard,
                           393,
                           260,
                           [scheme](testing::ScreenPhone& phone) {
                             scheme(phone);
                             phone.ui().careService()->setIsAuthorized(true);
                           },
                           {}});
    scenes.push_back(Scene{QStringLiteral("settings-care-card-not-allowed-%1").arg(schemeName(dark)),
                           kCareCard,
                           393,
                           260,
                           [scheme](testing::ScreenPhone& phone) {
                             scheme(phone);
                             phone.ui().careService()->setBatteryAlertsEnabled(false);
                           },
                           {}});
  }
  return scenes;
}
}  // namespace

DUOVELLA_SCENES(settingsScenes);

}  // namespace duovella::screenshots
