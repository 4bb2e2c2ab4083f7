// The metric cards with their header, the metric detail sheets, the care dock in its sent state and
// the two-city weather bar, light and dark, at a phone's width.

#include <QQmlContext>
#include <QTest>

#include "model/VitalSnapshot.h"
#include "platform/LocationAuthorizationStatus.h"
#include "screenshots/Scenes.h"
#include "ui/dashboard/DashboardScreenTestSupport.h"

namespace duovella::screenshots {

namespace {

QString schemeName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

// A snapshot with readings, updated 420 seconds before `now`. Fields not set here keep what
// demoPartnerNeva gives them, so a change there also changes the pictures.
VitalSnapshot withData(Instant now) {
  VitalSnapshot s = VitalSnapshot::demoPartnerNeva(now.addingSeconds(-7 * 60));
  s.displayName = QStringLiteral("Neva");
  s.stressScore = 60;
  s.hrvMilliseconds = 41.6;
  s.isCharging = false;
  s.batteryPercent = 72;
  s.todaySteps = 6420;
  return s;
}

// Starts from an empty VitalSnapshot, so heart rate, HRV, sleep and steps keep the type's
// defaults. Stress and battery do get values, so those two are not blank in the pictures.
VitalSnapshot withoutData(Instant now) {
  VitalSnapshot s;
  s.id = QStringLiteral("me");
  s.displayName = QStringLiteral("我");
  s.avatarEmoji = QStringLiteral("cloud");
  s.stressScore = 28;
  s.batteryPercent = 100;
  s.stepGoal = 8000;
  s.updatedAt = now;
  return s;
}

CityWeatherSnapshot city(const QString& name, double latitude, double longitude, double temperature, qint64 code) {
  return CityWeatherSnapshot{name, latitude, longitude, temperature, code, true};
}

// Prepares the phone: colour scheme and the sample values the scene's QML reads.
std::function<void(testing::ScreenPhone&)> prepare(bool dark, std::function<VitalSnapshot(Instant)> make,
                                                   QVariantMap extra = {}) {
  // Everything is captured by value, because the function runs long after the scene list was
  // built. The names have to be set before the scene's QML is created, or its bindings would fail
  // on unknown names. `make` is called only here, so its snapshot is dated by the phone's own
  // clock.
  return [dark, make, extra](testing::ScreenPhone& phone) {
    phone.ui().setColorScheme(dark ? ColorScheme::dark : ColorScheme::light);
    QQmlContext* context = phone.engine().rootContext();
    context->setContextProperty(QStringLiteral("sample"),
                                QVariant::fromValue(make(phone.ui().platform().clock->now())));
    // Set after `sample`, so an entry of that name in `extra` would replace it.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) context->setContextProperty(it.key(), it.value());
  };
}

// %1 becomes the literal true or false for isMe through QString::arg, so another %1 added to this
// text would be replaced as well. Background and tint both follow the avatar style of `sample`.
const char* kGridScene = R"QML(
import QtQuick
import Duovella
Rectangle {
    color: Theme.canvasBase
    HealingAuroraBackground { anchors.fill: parent; avatarStyle: Mascot.styleOf(sample.avatarEmoji) }
    Column {
        x: 18
        y: 40
        width: parent.width - 36
        spacing: 12
        BentoHeader { width: parent.width; snapshot: sample; isMe: %1 }
        MetricCardGrid { width: parent.width; snapshot: sample; themeTint: Mascot.primaryTint(Mascot.styleOf(sample.avatarEmoji)); cardHeight: 150 }
    }
})QML";

// Reads nothing from `sample`: the background and the tint are fixed to the bunny style.
const char* kDockScene = R"QML(
import QtQuick
import Duovella
Rectangle {
    color: Theme.canvasBase
    HealingAuroraBackground { anchors.fill: parent; avatarStyle: Mascot.Bunny }
    CareDockCard {
        objectName: "dock"
        x: 18
        y: 160
        width: parent.width - 36
        themeTint: Mascot.primaryTint(Mascot.styleOf("bunny"))
        pillVerticalPad: 11
    }
})QML";

// Needs myCity, partnerCity and status as context properties, which the weather scenes pass
// through the `extra` argument of prepare.
const char* kWeatherScene = R"QML(
import QtQuick
import Duovella
Rectangle {
    color: Theme.canvasBase
    HealingAuroraBackground { anchors.fill: parent; avatarStyle: Mascot.Bunny }
    DualCityWeatherBar {
        x: 34
        y: 60
        width: parent.width - 68
        myWeather: myCity
        partnerName: "Neva"
        partnerWeather: partnerCity
        authStatus: status
        themeTint: Mascot.primaryTint(Mascot.styleOf("bunny"))
    }
})QML";

Scene sceneOf(QString name, QString qml, int height, std::function<void(testing::ScreenPhone&)> before,
              std::function<void(testing::ScreenPhone&)> after = {}) {
  // Filled by position, so the order of Scene's fields matters here: 393 is the width, followed by
  // the height. The settle time stays at its default unless the caller changes it afterwards.
  return Scene{std::move(name), std::move(qml), 393, height, std::move(before), std::move(after)};
}

// The dashboard restored paired with a partner whose values are `partner`; with `focusMe` the
// own snapshot (no readings yet) is shown. The scene taps the card of `kind` to open its sheet.
Scene detailScene(const QString& name, bool dark, bool focusMe, const QString& kind) {
  Scene scene;
  scene.name = name;
  scene.qml = testing::kDashboardScene;
  scene.before = [dark](testing::ScreenPhone& phone) {
    phone.ui().setColorScheme(dark ? ColorScheme::dark : ColorScheme::light);
    VitalSnapshot partner = withData(phone.fake().clock().now());
    // Replaces the sample's id, so that the stored partner has a fixed one.
    partner.id = QStringLiteral("partner-device");
    testing::storeDashboardState(phone, true, partner);
  };
  // The focus changes first, since the cards show the focused person, and 0.3 s pass before the
  // tap so that it lands on a dashboard that has had time to move.
  scene.after = [focusMe, kind](testing::ScreenPhone& phone) {
    if (focusMe) phone.viewModel().setFocusedPerson(DashboardViewModel::FocusedPerson::me);
    phone.advance(0.3);
    // The object name is built from `kind`, so the two must stay in step: click ignores a null
    // item, and a renamed card would leave the sheet closed without an error.
    phone.click(phone.find(QStringLiteral("metricCard_") + kind));
  };
  return scene;
}

// Gives 14 scenes for each scheme: four grids, six detail sheets, one dock and three weather bars.
// The scheme ends each name, which keeps the light and dark pictures apart.
std::vector<Scene> metricScenes() {
  std::vector<Scene> scenes;
  for (bool dark : {false, true}) {
    const QString scheme = schemeName(dark);
    scenes.push_back(sceneOf(QStringLiteral("metric-grid-%1").arg(scheme), QString::fromUtf8(kGridScene).arg("false"),
                             520, prepare(dark, withData)));
    // The header is drawn as the user's own here, matching the id "me" in the snapshot.
    scenes.push_back(sceneOf(QStringLiteral("metric-grid-nodata-%1").arg(scheme),
                             QString::fromUtf8(kGridScene).arg("true"), 520, prepare(dark, withoutData)));
    scenes.push_back(sceneOf(QStringLiteral("metric-grid-low-battery-%1").arg(scheme),
                             QString::fromUtf8(kGridScene).arg("false"), 520, prepare(dark, [](Instant now) {
                               VitalSnapshot s = withData(now);
                               // withData leaves isCharging false, so 18 % is shown as a battery
                               // running down.
                               s.batteryPercent = 18;
                               s.stressScore = 80;
                               s.heartRateBPM = 0;
                               s.sleepHours = 6.2;
                               return s;
                             })));
    scenes.push_back(sceneOf(QStringLiteral("metric-grid-charging-%1").arg(scheme),
                             QString::fromUtf8(kGridScene).arg("false"), 520, prepare(dark, [](Instant now) {
                               VitalSnapshot s = withData(now);
                               // The same 18 % as in the low battery scene, now charging, so the
                               // two pictures compare the battery at equal charge.
                               s.batteryPercent = 18;
                               s.isCharging = true;
                               s.stressScore = 30;
                               return s;
                             })));
    for (const char* kind : {"stress", "sleep", "activity"}) {
      scenes.push_back(detailScene(QStringLiteral("metric-detail-%1-%2").arg(kind, scheme), dark, false, kind));
      // Focusing the own side is what makes this the variant without data; the stored partner is
      // the same as in the scene above.
      scenes.push_back(detailScene(QStringLiteral("metric-detail-%1-nodata-%2").arg(kind, scheme), dark, true, kind));
    }
    // The second tap follows the first by 0.1 s, so the dock is pictured after two different care
    // buttons were used in quick succession.
    Scene dock = sceneOf(QStringLiteral("care-dock-sent-%1").arg(scheme), QString::fromUtf8(kDockScene), 320,
                         prepare(dark, withData), [](testing::ScreenPhone& phone) {
                           phone.click(phone.find(QStringLiteral("careButton_water")));
                           phone.advance(0.1);
                           phone.click(phone.find(QStringLiteral("careButton_hug")));
                         });
    // A short settle, so that the picture is taken soon after the second tap.
    dock.settleSeconds = 0.1;
    scenes.push_back(dock);

    const QVariant hangzhou = QVariant::fromValue(city(QStringLiteral("杭州"), 30.29, 120.16, 12.4, 61));
    const QVariant shanghai = QVariant::fromValue(city(QStringLiteral("上海"), 31.23, 121.47, 17.6, 2));
    // The cities are held as QVariant so that a missing one can be an invalid QVariant, which QML
    // reads as undefined while the name itself still exists.
    const struct {
      const char* name;
      QVariant mine, partner;
      LocationAuthorizationStatus status;
    } weatherStates[] = {
        {"refused", QVariant(), hangzhou, LocationAuthorizationStatus::denied},
        {"locating", QVariant(), QVariant(), LocationAuthorizationStatus::notDetermined},
        {"both", shanghai, hangzhou, LocationAuthorizationStatus::authorizedWhenInUse},
    };
    // The status is passed as a plain int, so the QML receives a number. Each state sets all three
    // names, including those without a city.
    for (const auto& state : weatherStates) {
      scenes.push_back(
          sceneOf(QStringLiteral("weather-bar-%1-%2").arg(state.name, scheme), QString::fromUtf8(kWeatherScene), 200,
                  prepare(dark, withData,
                          {{"myCity", state.mine}, {"partnerCity", state.partner}, {"status", int(state.status)}})));
    }
  }
  return scenes;
}

}  // namespace

DUOVELLA_SCENES(metricScenes);

}  // namespace duovella::screenshots
