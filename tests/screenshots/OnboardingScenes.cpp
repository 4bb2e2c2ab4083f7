// The first-run setup (both steps) and the pairing gate (waiting, with an error, while a bind
// runs), light and dark, on a tall and a short phone.

#include <QQuickItem>

#include "screenshots/Scenes.h"
#include "sync/CoupleSyncError.h"

namespace duovella::screenshots {

namespace {
// The plain setup document, with no objectName on its root. Step 0 uses it as it is; the step 1
// scene swaps in a copy whose root can be found by name.
const QString kSetupQml = QStringLiteral(R"QML(
import QtQuick
import Duovella
InitialSetupView { viewModel: App.viewModel }
)QML");

const QString kGateQml = QStringLiteral(R"QML(
import QtQuick
import Duovella
PairingGateView { viewModel: App.viewModel }
)QML");

// A window size in points. Both phones share the width 393, and only the height goes into a
// scene's name, so a further size needs a height of its own or its pictures would overwrite these.
struct Screen {
  int width;
  int height;
};

// Builds five scenes for each pairing of screen and scheme: 2 screens × 2 schemes × 5 = 20
// pictures.
std::vector<Scene> onboardingScenes() {
  std::vector<Scene> scenes;
  for (const Screen screen : {Screen{393, 852}, Screen{393, 667}}) {
    for (bool dark : {false, true}) {
      // Gives "dark-852" or "light-667", for example. The scene name becomes the PNG's file name,
      // so it has to tell apart everything the two loops vary.
      const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light").arg(screen.height);
      // The hook is kept in the registry and runs long after this loop has ended, so it holds its
      // own copy of dark; a reference would dangle.
      auto scheme = [dark](testing::ScreenPhone& phone) {
        phone.ui().setColorScheme(dark ? ColorScheme::dark : ColorScheme::light);
      };
      // The profile is filled in before the QML loads, so the first step appears with a name and a
      // style already there.
      scenes.push_back(Scene{QStringLiteral("setup-step0-%1").arg(suffix), kSetupQml, screen.width, screen.height,
                             [scheme](testing::ScreenPhone& phone) {
                               scheme(phone);
                               phone.viewModel().updateProfile(QStringLiteral("小鹿"), QStringLiteral("bunny"));
                             }});
      // The scheme is set before loading, but the clicks have to wait for the hook after it: the
      // cell and the button exist only once the view is built.
      scenes.push_back(Scene{QStringLiteral("setup-step1-%1").arg(suffix), kSetupQml, screen.width, screen.height,
                             scheme, [](testing::ScreenPhone& phone) {
                               phone.fake().notifications().setAuthorizationStatus(
                                   NotificationAuthorizationStatus::authorized);
                               phone.click(phone.find(QStringLiteral("styleCell-kitty")));
                               phone.click(phone.find(QStringLiteral("setupMainButton")));
                               // One granted, one still to ask.
                               phone.find(QStringLiteral("setupRoot"))->setProperty("notificationGranted", true);
                             }});
      // Replaces the document of the scene just pushed, because its hook looks up "setupRoot", a
      // name kSetupQml doesn't give. It must come before the next push_back, since back() would
      // then be another scene.
      scenes.back().qml = QStringLiteral(R"QML(
import QtQuick
import Duovella
InitialSetupView { objectName: "setupRoot"; viewModel: App.viewModel }
)QML");
      scenes.push_back(
          Scene{QStringLiteral("gate-waiting-%1").arg(suffix), kGateQml, screen.width, screen.height, scheme});
      scenes.push_back(Scene{QStringLiteral("gate-error-%1").arg(suffix), kGateQml, screen.width, screen.height,
                             [scheme](testing::ScreenPhone& phone) {
                               scheme(phone);
                               // Put in place before the gate loads, so a sync that starts with
                               // the view already meets the failure.
                               phone.fakeBackend()->setDefaultSyncResult(
                                   CoupleSyncError::networkFailure(QStringLiteral("似乎已断开与互联网的连接。")));
                             }});
      scenes.push_back(Scene{QStringLiteral("gate-working-%1").arg(suffix), kGateQml, screen.width, screen.height,
                             [scheme](testing::ScreenPhone& phone) {
                               scheme(phone);
                               phone.viewModel().updateProfile(QStringLiteral("小鹿"), QStringLiteral("chick"));
                               // The registration stays on its way while the picture is taken.
                               phone.fakeBackend()->setHolding(true);
                             },
                             [](testing::ScreenPhone& phone) {
                               // The code is entered after loading, once the field exists. Nothing
                               // is clicked, so filling in the text is the only act of this scene
                               // on the loaded gate.
                               phone.find(QStringLiteral("partnerCodeFieldInput"))->setProperty("text", "K7MP2Q");
                             }});
    }
  }
  return scenes;
}
}  // namespace

// Runs onboardingScenes during static initialisation, before main. It has to stay below the QML
// constants: objects of one source file are initialised from top to bottom, and the scenes copy
// those strings.
DUOVELLA_SCENES(onboardingScenes);

}  // namespace duovella::screenshots
