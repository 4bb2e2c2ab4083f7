// The first-run setup's flow driven in C++ on a phone of fakes: the main button saves the profile on
// every tap and moves to the permissions once, the finish sequence asks only for what is still
// missing, reads the silent health answer back from the stored preference, runs once at a time and
// completes the setup exactly once whatever the answers, and the permission rows show their answers.

#include <gtest/gtest.h>

#include <optional>

#include "model/CoupleProfileStore.h"
#include "screen_support/ScreenPhone.h"
#include "ui/kit/MascotStyles.h"
#include "ui/setup/InitialSetupFlow.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

// One phone and the setup's flow wired to it as the setup's QML wires it.
struct SetupPhone {
  SetupPhone() {
    flow.setViewModel(&phone.viewModel());
    flow.setActions(phone.ui().actions());
    flow.setCareService(phone.ui().careService());
    QObject::connect(&flow, &InitialSetupFlow::setupCompleted, [this] {
      ++completions;
      finishingAtCompletion = flow.isFinishingPermissions();
    });
  }
  ~SetupPhone() { phone.fake().health().release(); }

  CoupleProfileStore& store() { return phone.viewModel().profileStore(); }
  qsizetype healthRequests() { return phone.fake().health().authorizationRequests().size(); }
  qsizetype notificationRequests() { return phone.fake().notifications().authorizationRequests().size(); }

  ScreenPhone phone;
  InitialSetupFlow flow;
  int completions = 0;
  std::optional<bool> finishingAtCompletion;
};

TEST(InitialSetupFlowTest, FinishAsksOnlyForWhatIsMissingAndCompletesOnceWhateverTheAnswers) {
  struct Case {
    const char* name;
    bool healthBefore;
    bool notificationsBefore;
    std::optional<QString> healthError;
    bool notificationAnswer;
    qsizetype healthAsked;
    qsizetype notificationsAsked;
    bool healthAfter;
  };
  const Case cases[] = {
      {"both granted before: nothing is asked", true, true, std::nullopt, false, 0, 0, true},
      {"nothing granted, both allowed", false, false, std::nullopt, true, 1, 1, true},
      {"nothing granted, both refused", false, false, QStringLiteral("denied"), false, 1, 1, false},
      {"health granted before, notifications declined", true, false, std::nullopt, false, 0, 1, true},
      {"notifications granted before, health refused", false, true, QStringLiteral("denied"), false, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupPhone setup;
    setup.store().setPreferLiveHealthKit(c.healthBefore);
    setup.phone.ui().careService()->setIsAuthorized(c.notificationsBefore);
    setup.phone.fake().health().setAuthorizationError(c.healthError);
    setup.phone.fake().notifications().setAuthorizationAnswer({c.notificationAnswer, std::nullopt});
    setup.flow.prefill();

    setup.flow.finish();
    setup.phone.settle();
    EXPECT_EQ(setup.healthRequests(), c.healthAsked);
    EXPECT_EQ(setup.notificationRequests(), c.notificationsAsked);
    EXPECT_EQ(setup.completions, 1);
    EXPECT_EQ(setup.finishingAtCompletion, false) << "cleared before the root screen hears of the end";
    EXPECT_FALSE(setup.flow.isFinishingPermissions());
    EXPECT_EQ(setup.flow.healthGranted(), c.healthAfter);
    const bool notificationsAfter = c.notificationsBefore || c.notificationAnswer;
    EXPECT_EQ(setup.flow.notificationGranted(), notificationsAfter);
    EXPECT_EQ(setup.phone.ui().careService()->isAuthorized(), notificationsAfter);
    // The finish's health connect is silent.
    EXPECT_FALSE(setup.phone.viewModel().statusBannerMessage().has_value());
  }
}

TEST(InitialSetupFlowTest, ASecondFinishWhileTheFirstRunsDoesNothing) {
  SetupPhone setup;
  setup.flow.advance(QString());
  ASSERT_EQ(setup.flow.step(), 1);
  setup.phone.fake().notifications().setAuthorizationAnswer({false, std::nullopt});
  setup.phone.fake().health().hold();
  setup.flow.advance(QString());
  setup.phone.settle();
  EXPECT_TRUE(setup.flow.isFinishingPermissions());
  // The main button again, and the sequence asked for directly.
  setup.flow.advance(QString());
  setup.flow.finish();
  setup.phone.settle();
  EXPECT_EQ(setup.healthRequests(), 1);
  EXPECT_EQ(setup.notificationRequests(), 0);
  EXPECT_EQ(setup.completions, 0);

  setup.phone.fake().health().release();
  setup.phone.settle();
  EXPECT_EQ(setup.completions, 1);
  EXPECT_EQ(setup.healthRequests(), 1);
  EXPECT_EQ(setup.notificationRequests(), 1);
  EXPECT_FALSE(setup.flow.isFinishingPermissions());
}

TEST(InitialSetupFlowTest, EveryMainButtonTapSavesTheProfileAndTheStepMovesOnlyForward) {
  SetupPhone setup;
  setup.flow.setSelectedStyle(MascotStyles::Kitty);
  setup.flow.advance(QStringLiteral("  小鹿  "));
  EXPECT_EQ(setup.flow.step(), 1);
  EXPECT_EQ(setup.store().nickname(), "小鹿");
  EXPECT_EQ(setup.store().avatarEmoji(), "kitty");
  EXPECT_EQ(setup.completions, 0);

  // The second tap saves again, with what the screen holds then, before the setup completes.
  setup.phone.ui().careService()->setIsAuthorized(true);
  setup.store().setPreferLiveHealthKit(true);
  setup.flow.prefill();
  setup.flow.setSelectedStyle(MascotStyles::Star);
  setup.flow.advance(QStringLiteral("   "));
  setup.phone.settle();
  EXPECT_EQ(setup.store().nickname(), "我");
  EXPECT_EQ(setup.store().avatarEmoji(), "star");
  EXPECT_EQ(setup.flow.step(), 1);
  EXPECT_EQ(setup.completions, 1);
}

TEST(InitialSetupFlowTest, PrefillReadsTheStoredProfileAndPermissions) {
  SetupPhone setup;
  setup.store().setNickname(QStringLiteral("我"));
  setup.store().setAvatarEmoji(QStringLiteral("🐻"));
  setup.store().setPreferLiveHealthKit(true);
  EXPECT_EQ(setup.flow.prefill(), QString());
  EXPECT_EQ(setup.flow.selectedStyle(), MascotStyles::Bear);
  EXPECT_TRUE(setup.flow.healthGranted());
  EXPECT_FALSE(setup.flow.notificationGranted());

  setup.store().setNickname(QStringLiteral("小鹿"));
  setup.store().setAvatarEmoji(QStringLiteral("not a style"));
  setup.phone.ui().careService()->setIsAuthorized(true);
  EXPECT_EQ(setup.flow.prefill(), "小鹿");
  EXPECT_EQ(setup.flow.selectedStyle(), MascotStyles::Cloud);
  EXPECT_TRUE(setup.flow.notificationGranted());
}

TEST(InitialSetupFlowTest, PermissionRowsShowTheirAnswers) {
  SetupPhone setup;
  // The health row turns to done after its connect, whatever the outcome, and that connect is visible.
  setup.phone.fake().health().setAuthorizationError(QStringLiteral("denied"));
  setup.flow.connectHealth();
  setup.phone.settle();
  EXPECT_EQ(setup.healthRequests(), 1);
  EXPECT_TRUE(setup.flow.healthGranted());
  EXPECT_FALSE(setup.store().preferLiveHealthKit());
  EXPECT_TRUE(setup.phone.viewModel().statusBannerMessage().has_value());

  // The notification row shows the answer, and the care service holds it.
  for (const bool answer : {false, true, false}) {
    SCOPED_TRACE(answer);
    setup.phone.fake().notifications().setAuthorizationAnswer({answer, std::nullopt});
    setup.flow.requestNotifications();
    setup.phone.settle();
    EXPECT_EQ(setup.flow.notificationGranted(), answer);
    EXPECT_EQ(setup.phone.ui().careService()->isAuthorized(), answer);
  }
  EXPECT_EQ(setup.notificationRequests(), 3);
  EXPECT_EQ(setup.completions, 0);
}

}  // namespace
}  // namespace duovella
