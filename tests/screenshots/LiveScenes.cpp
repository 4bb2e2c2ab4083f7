// States reached while the app runs, each beside a fresh start in the same state after the same
// time, so that the pictures of a pair can be held against each other on either renderer: the
// colour scheme switched on the setup, the gate and the dashboard; a style saved in the settings
// sheet over the gate and the dashboard; the dashboard's focus moved to the own mascot and back.
// "live-NAME" is the state reached live, "fresh-NAME" the fresh start.

#include "model/CoupleProfileStore.h"
#include "screenshots/Scenes.h"
#include "ui/dashboard/DashboardScreenTestSupport.h"

namespace duovella::screenshots {

namespace {

enum class Root { setup, gate, dashboard };

// What a live scene does, and for how long: its fresh twin waits as long.
struct Change {
  QString name;
  Root root;
  bool startDark;
  bool endDark;
  QString startStyle;
  QString endStyle;
  std::function<void(testing::ScreenPhone&)> act;
  double seconds;
};

void prepare(testing::ScreenPhone& phone, Root root, bool dark, const QString& style) {
  phone.ui().setColorScheme(dark ? ColorScheme::dark : ColorScheme::light);
  testing::storeDashboardState(
      phone, root != Root::setup,
      root == Root::dashboard ? std::optional(testing::dashboardPartner(phone)) : std::nullopt);
  phone.fake().preferences().setString(CoupleProfileStore::kAvatarKey, style);
}

void switchScheme(testing::ScreenPhone& phone, bool dark) {
  phone.ui().setColorScheme(dark ? ColorScheme::dark : ColorScheme::light);
  phone.advance(1.0);
}

void saveKittyInSettings(testing::ScreenPhone& phone) {
  phone.click(phone.find(QStringLiteral("settingsButton")));
  phone.advance(0.6);
  phone.click(phone.find(QStringLiteral("styleCell_kitty")));
  phone.click(phone.find(QStringLiteral("settingsDoneButton")));
  phone.advance(1.0);
}

void focusMeAndBack(testing::ScreenPhone& phone) {
  for (const char* column : {"mascotColumnMe", "mascotColumnPartner"}) {
    phone.click(testing::itemNamed(phone.find(QString::fromLatin1(column)), "mascotButton"));
    phone.advance(1.0);
  }
}

std::vector<Scene> liveScenes() {
  std::vector<Change> changes;
  const std::pair<Root, QString> roots[] = {{Root::setup, QStringLiteral("setup")},
                                            {Root::gate, QStringLiteral("gate")},
                                            {Root::dashboard, QStringLiteral("dashboard")}};
  for (const auto& [root, rootName] : roots) {
    for (bool dark : {false, true}) {
      changes.push_back({rootName + (dark ? QStringLiteral("-to-dark") : QStringLiteral("-to-light")), root, !dark,
                         dark, QStringLiteral("bunny"), QStringLiteral("bunny"),
                         [dark](testing::ScreenPhone& phone) { switchScheme(phone, dark); }, 1.0});
    }
  }
  for (bool dark : {false, true}) {
    const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    for (const auto& [root, rootName] :
         {std::pair{Root::gate, QStringLiteral("gate")}, std::pair{Root::dashboard, QStringLiteral("dashboard")}}) {
      changes.push_back({rootName + QStringLiteral("-style-") + scheme, root, dark, dark, QStringLiteral("cloud"),
                         QStringLiteral("kitty"), saveKittyInSettings, 1.6});
    }
    changes.push_back({QStringLiteral("dashboard-focus-back-") + scheme, Root::dashboard, dark, dark,
                       QStringLiteral("bunny"), QStringLiteral("bunny"), focusMeAndBack, 2.0});
  }

  std::vector<Scene> scenes;
  for (const Change& change : changes) {
    Scene live;
    live.name = QStringLiteral("live-") + change.name;
    live.qml = testing::kDashboardScene;
    live.before = [change](testing::ScreenPhone& phone) {
      prepare(phone, change.root, change.startDark, change.startStyle);
    };
    live.after = change.act;
    scenes.push_back(live);

    Scene fresh;
    fresh.name = QStringLiteral("fresh-") + change.name;
    fresh.qml = testing::kDashboardScene;
    fresh.before = [change](testing::ScreenPhone& phone) {
      prepare(phone, change.root, change.endDark, change.endStyle);
    };
    fresh.after = [seconds = change.seconds](testing::ScreenPhone& phone) { phone.advance(seconds); };
    scenes.push_back(fresh);
  }
  return scenes;
}

}  // namespace

DUOVELLA_SCENES(liveScenes);

}  // namespace duovella::screenshots
