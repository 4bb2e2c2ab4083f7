// The scene phase the app entry derives from its window: in sight (focused or not) is active,
// minimised or hidden is the background.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>
#include <functional>

#include "app/DuovellaApp.h"
#include "screen_support/ScreenPhone.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

TEST(ScenePhaseTest, AWindowInSightIsActiveWithoutTheFocusAndAWindowOutOfSightIsInTheBackground) {
  if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
    // The offscreen platform never takes the focus away from the app once it had it.
    GTEST_SKIP() << "needs a process in which no window has had the focus yet (ctest runs each test alone)";
  }
  ScreenPhone phone;
  AppLifecycle& lifecycle = phone.fake().lifecycle();
  lifecycle.setApplicationState(ApplicationState::inactive);
  QList<ApplicationState> phases;
  // Made before the app, so that the app stops following them before they go.
  QWindow window;
  QWindow other;
  DuovellaApp app(phone.services(), phone.ui());
  // Shown without the focus, as when the person works in another program beside it (the
  // offscreen platform focuses every other kind of window it shows).
  window.setFlags(Qt::ToolTip);
  window.resize(200, 300);
  window.show();
  phone.settle();
  ASSERT_FALSE(window.isActive());
  ASSERT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);

  app.followWindow(window);
  phone.settle();
  EXPECT_EQ(lifecycle.applicationState(), ApplicationState::active);

  QObject::connect(&lifecycle, &AppLifecycle::applicationStateChanged, &app, [&](ApplicationState s) { phases << s; });
  const int reads = phone.fake().notifications().authorizationStatusReads();
  // The focus comes to another window of the app and stays there: still in sight, nothing stops
  // and nothing is re-read.
  other.resize(100, 100);
  other.show();
  other.requestActivate();
  phone.settle();
  EXPECT_TRUE(phases.isEmpty());
  EXPECT_EQ(phone.fake().notifications().authorizationStatusReads(), reads);

  struct Step {
    const char* what;
    std::function<void()> act;
    ApplicationState phase;
  };
  const Step steps[] = {
      {"minimised", [&] { window.showMinimized(); }, ApplicationState::background},
      {"restored", [&] { window.showNormal(); }, ApplicationState::active},
      {"hidden", [&] { window.hide(); }, ApplicationState::background},
      {"shown again", [&] { window.show(); }, ApplicationState::active},
      {"full screen", [&] { window.showFullScreen(); }, ApplicationState::active},
  };
  for (const Step& step : steps) {
    step.act();
    phone.settle();
    EXPECT_EQ(lifecycle.applicationState(), step.phase) << step.what;
  }
  EXPECT_EQ(phases, (QList<ApplicationState>{ApplicationState::background, ApplicationState::active,
                                             ApplicationState::background, ApplicationState::active}));
}

}  // namespace
}  // namespace duovella
