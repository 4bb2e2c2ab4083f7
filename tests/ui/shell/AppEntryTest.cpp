// The app entry: what starts at launch, the colour scheme it applies, and its scene phases.

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/DuovellaApp.h"
#include "model/AppAppearanceMode.h"
#include "model/CoupleProfileStore.h"
#include "screen_support/ScreenPhone.h"
#include "services/BackgroundSyncCoordinator.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

// Builds a DuovellaApp on a phone of fakes and checks what launch starts, which colour scheme it
// applies and what each scene phase sets off. Stored preferences and the first lifecycle state are
// set before the app is built, because launch depends on them. Later changes go through the
// settings, the fakes or the window and must take effect while the app lives. The app is given the
// phone's services and UI, so it is declared after the phone and destroyed before it.
TEST(AppEntryTest, HealthObserversStartAtLaunchOnlyAfterLiveDataWasChosen) {
  for (const bool preferLive : {false, true}) {
    ScreenPhone phone;
    phone.fake().preferences().setBoolean(CoupleProfileStore::kPreferLiveHealthKitKey, preferLive);
    DuovellaApp app(phone.services(), phone.ui());
    phone.settle();
    EXPECT_EQ(phone.fake().health().liveObserverCount() > 0, preferLive) << preferLive;
    // The view model is not made at launch: the root screen makes it when it is first shown.
    EXPECT_FALSE(phone.ui().hasViewModel());
    EXPECT_TRUE(phone.fake().backgroundTasks().isRegistered(BackgroundSyncCoordinator::kRefreshTaskIdentifier));
  }
}

TEST(AppEntryTest, TheAppearanceChoiceSetsTheSchemeAtOnceAndUnknownTextsFollowTheDesktop) {
  struct Case {
    const char* stored;  // null: nothing stored
    bool desktopDark;
    ColorScheme expected;
  };
  // The three Chinese texts are the modes the app knows: follow the desktop, light and dark.
  // "dark" and "night" are not among them, so they act like no stored choice: "dark" on a light
  // desktop gives light.
  const Case cases[] = {
      {nullptr, false, ColorScheme::light},   {nullptr, true, ColorScheme::dark},
      {"跟随系统", true, ColorScheme::dark},  {"白昼粉彩", true, ColorScheme::light},
      {"深夜星空", false, ColorScheme::dark}, {"dark", false, ColorScheme::light},
      {"night", true, ColorScheme::dark},
  };
  for (const Case& c : cases) {
    ScreenPhone phone;
    // With nothing stored the preference is left unset, which is a different case from storing an
    // empty text.
    if (c.stored) phone.fake().preferences().setString(AppAppearanceMode::kPreferenceKey, QString::fromUtf8(c.stored));
    phone.fake().accessibility().setSystemPrefersDark(c.desktopDark);
    DuovellaApp app(phone.services(), phone.ui());
    EXPECT_EQ(phone.ui().colorScheme(), c.expected) << (c.stored ? c.stored : "(none)") << " " << c.desktopDark;
  }

  ScreenPhone phone;
  DuovellaApp app(phone.services(), phone.ui());
  EXPECT_EQ(phone.ui().colorScheme(), ColorScheme::light);
  // There is no settle() between a change and its check, so the scheme has to follow within the
  // call itself.
  phone.ui().settings()->setAppearanceRaw(AppAppearanceMode::dark.rawValue());
  EXPECT_EQ(phone.ui().colorScheme(), ColorScheme::dark);
  phone.ui().settings()->setAppearanceRaw(AppAppearanceMode::system.rawValue());
  EXPECT_EQ(phone.ui().colorScheme(), ColorScheme::light);
  // The mode is still the system one here, so the desktop's change alone has to turn the scheme
  // dark.
  phone.fake().accessibility().setSystemPrefersDark(true);
  EXPECT_EQ(phone.ui().colorScheme(), ColorScheme::dark);
  phone.ui().settings()->setAppearanceRaw(AppAppearanceMode::light.rawValue());
  phone.fake().accessibility().setSystemPrefersDark(false);
  EXPECT_EQ(phone.ui().colorScheme(), ColorScheme::light);
}

TEST(AppEntryTest, ScenePhasesRequestARefreshOrReReadThePermissionEveryTime) {
  ScreenPhone phone;
  auto& lifecycle = phone.fake().lifecycle();
  // Set before the app exists, so this is the phase it starts in and not a change it reacts to.
  lifecycle.setApplicationState(ApplicationState::inactive);
  DuovellaApp app(phone.services(), phone.ui());
  phone.settle();
  // Launch may read the permission status itself; the steps below count only what comes on top of
  // that.
  const int readsAtLaunch = phone.fake().notifications().authorizationStatusReads();
  // The initial phase runs nothing.
  EXPECT_TRUE(phone.fake().backgroundTasks().submittedRequests().isEmpty());

  struct Step {
    ApplicationState phase;
    int refreshes;  // requests submitted so far
    int extraReads;
  };
  // The counts are running totals. Entering the background adds one refresh request, becoming
  // active adds one permission read, and inactive adds nothing. The fourth step is the second
  // visit to the background, hence 2 requests while the reads stay at 1.
  const Step steps[] = {
      {ApplicationState::background, 1, 0}, {ApplicationState::active, 1, 1},   {ApplicationState::inactive, 1, 1},
      {ApplicationState::background, 2, 1}, {ApplicationState::inactive, 2, 1}, {ApplicationState::active, 2, 2},
      {ApplicationState::background, 3, 2}, {ApplicationState::active, 3, 3},
  };
  for (const Step& step : steps) {
    lifecycle.setApplicationState(step.phase);
    phone.settle();
    EXPECT_EQ(phone.fake().backgroundTasks().submittedRequests().size(), step.refreshes) << int(step.phase);
    EXPECT_EQ(phone.fake().notifications().authorizationStatusReads() - readsAtLaunch, step.extraReads)
        << int(step.phase);
  }
  const auto request = phone.fake().backgroundTasks().submittedRequests().constLast();
  EXPECT_EQ(request.identifier, BackgroundSyncCoordinator::kRefreshTaskIdentifier);
}

TEST(AppEntryTest, TheWindowShowsTheRootScreenAndItsStateDrivesTheScenePhase) {
  // Created first, so warnings from building the app and loading the root screen are collected
  // too.
  testing::WarningCollector warnings;
  ScreenPhone phone;
  DuovellaApp app(phone.services(), phone.ui());
  QQmlApplicationEngine engine;
  // Done before showWindow(), so the UI is in place on the engine when the root screen loads.
  phone.ui().install(engine);
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQuickWindow* window = app.showWindow(engine, QStringLiteral("Tevi"));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->title(), QStringLiteral("Tevi"));
  EXPECT_EQ(window->width(), DuovellaApp::kDefaultWidth);
  EXPECT_EQ(window->height(), DuovellaApp::kDefaultHeight);
  // Launch alone makes no view model; showing the root screen does.
  EXPECT_TRUE(phone.ui().hasViewModel());
  window->showMinimized();
  phone.settle();
  EXPECT_EQ(phone.fake().lifecycle().applicationState(), ApplicationState::background);
  // Hiding a window that is already minimised must leave the phase at background.
  window->hide();
  phone.settle();
  EXPECT_EQ(phone.fake().lifecycle().applicationState(), ApplicationState::background);
  window->showNormal();
  window->requestActivate();
  phone.settle();
  // Whether a window really becomes active is up to the platform's window system, so the check
  // asks only that the phase has left the background.
  EXPECT_NE(phone.fake().lifecycle().applicationState(), ApplicationState::background);
  const QStringList seen = warnings.take();
  EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace duovella
