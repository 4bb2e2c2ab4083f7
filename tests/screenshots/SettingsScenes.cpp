// The settings sheet as the app shows it, opened from the pairing gate (not paired) and from the
// dashboard (paired), light and dark, and the care card with notifications allowed and not.

#include <algorithm>

#include "model/CoupleProfileStore.h"
#include "screenshots/Scenes.h"
#include "support/CapturedTask.h"
#include "sync/RoomSyncResult.h"
#include "ui/dashboard/DashboardScreenTestSupport.h"

namespace duovella::screenshots {

namespace {
QString schemeName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

// The card alone on the canvas colour. Its width is the parent's less 36, so with x at 18 a
// 393-point window leaves a card of 357 points and equal margins on both sides.
const QString kCareCard = QStringLiteral(R"QML(
import QtQuick
import Duovella
Rectangle {
    color: Theme.canvasBase
    CareNotificationSettingsCard {
        x: 18
        y: 30
        width: parent.width - 36
        careService: App.careService
    }
})QML");

// The root screen, restored paired (the dashboard) or waiting (the pairing gate); the scene
// opens the settings sheet from the screen's own settings button.
void restore(testing::ScreenPhone& phone, bool paired) {
  // The only difference between the two states is the partner: a snapshot named Neva when paired,
  // std::nullopt when not. The rest of the stored state is the same, so both sheets can be
  // compared.
  testing::storeDashboardState(
      phone, true, paired ? std::optional(testing::dashboardPartner(phone, QStringLiteral("Neva"))) : std::nullopt);
  // Written under the profile store's own keys before the QML is loaded, so the screen comes up
  // with a stored profile instead of having one changed under it.
  phone.fake().preferences().setString(CoupleProfileStore::kNicknameKey, QStringLiteral("小满"));
  phone.fake().preferences().setString(CoupleProfileStore::kAvatarKey, QStringLiteral("bunny"));
}

// Used as the hook after loading, since the button must exist to be clicked. The 0.6 seconds let
// the sheet finish opening before a caller looks for items in it or measures them; the renderer's
// own wait comes only after the whole hook.
void openSettings(testing::ScreenPhone& phone) {
  phone.click(phone.find(QStringLiteral("settingsButton")));
  phone.advance(0.6);
}

// Six scenes for each scheme, twelve in all: the sheet unpaired, paired, paired at its end with
// and without the dialog, and the care card in two states.
std::vector<Scene> settingsScenes() {
  std::vector<Scene> scenes;
  for (bool dark : {false, true}) {
    // Captured by value, because the hooks that copy this closure run when the loop variable is
    // long gone.
    const auto scheme = [dark](testing::ScreenPhone& phone) {
      phone.ui().setColorScheme(dark ? ColorScheme::dark : ColorScheme::light);
    };
    scenes.push_back(Scene{QStringLiteral("settings-sheet-unpaired-%1").arg(schemeName(dark)), testing::kDashboardScene,
                           393, 852,
                           [scheme](testing::ScreenPhone& phone) {
                             scheme(phone);
                             restore(phone, false);
                           },
                           openSettings});
    scenes.push_back(Scene{QStringLiteral("settings-sheet-paired-%1").arg(schemeName(dark)), testing::kDashboardScene,
                           393, 852,
                           [scheme](testing::ScreenPhone& phone) {
                             scheme(phone);
                             restore(phone, true);
                             // Stored along with the restored state, so the live health choice is
                             // already made when the screen loads.
                             phone.fake().preferences().setBoolean(CoupleProfileStore::kPreferLiveHealthKitKey, true);
                           },
                           openSettings});
    // Scrolled to the end, after a health refresh, and with the unpair dialog open.
    for (bool dialog : {false, true}) {
      // The first marker takes the dialog part and the second the scheme, as in
      // "settings-sheet-paired-end-dialog-dark". Without the dialog part the two scenes of one
      // scheme would write to the same file.
      scenes.push_back(Scene{QStringLiteral("settings-sheet-paired-end%1-%2")
                                 .arg(dialog ? QStringLiteral("-dialog") : QString(), schemeName(dark)),
                             testing::kDashboardScene, 393, 852,
                             [scheme](testing::ScreenPhone& phone) {
                               scheme(phone);
                               restore(phone, true);
                               // The coroutine takes the model as a parameter and captures
                               // nothing: parameters are kept in the coroutine's frame, while
                               // captures would live in the temporary lambda, which is gone once
                               // this statement ends. The co_return gives CapturedTask<bool> the
                               // value it is declared with.
                               testing::CapturedTask<bool> refresh([](DashboardViewModel& model) -> QCoro::Task<bool> {
                                 co_await model.connectAndRefreshHealthKit(false);
                                 co_return true;
                               }(phone.viewModel()));
                               // Gives the refresh a chance to run on before the QML is loaded,
                               // while the captured task is still in scope.
                               phone.settle();
                             },
                             [dialog](testing::ScreenPhone& phone) {
                               openSettings(phone);
                               // If the scroll area isn't found, scrolling is skipped and the
                               // scene goes on from the top of the sheet.
                               if (QQuickItem* scroll = phone.find(QStringLiteral("settingsScroll"))) {
                                 // The last position is the content's height less the visible
                                 // height: 1200 points of content in a 700-point view scroll to
                                 // 500. Content shorter than the view would give a negative
                                 // number, which the max below turns into 0.
                                 const double end = scroll->property("contentHeight").toDouble() - scroll->height();
                                 scroll->setProperty("contentY", std::max(0.0, end));
                               }
                               // Lets the new scroll position reach the items first, as the click
                               // that follows aims at the button where it then is.
                               phone.settle();
                               if (dialog) phone.click(phone.find(QStringLiteral("unpairButton")));
                             }});
    }
    // The card needs no stored couple, so restore is left out, and the window is only 260 points
    // high. The empty last hook is skipped by the renderer.
    scenes.push_back(Scene{QStringLiteral("settings-care-card-allowed-%1").arg(schemeName(dark)),
                           kCareCard,
                           393,
                           260,
                           [scheme](testing::ScreenPhone& phone) {
                             scheme(phone);
                             phone.ui().careService()->setIsAuthorized(true);
                           },
                           {}});
    // Authorization isn't touched here: the scene relies on the state a new phone starts with.
    // Each scene gets its own phone, so the permission set by the scene before doesn't carry over.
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

// Hands settingsScenes to the shared registry before main starts; kCareCard above is initialised
// first because it comes earlier in this file.
DUOVELLA_SCENES(settingsScenes);

}  // namespace duovella::screenshots
