/*
 * Checks which signals AppLifecycle sends for a move from one application state to another. Each
 * parameter gives a start state, a target state and the expected number of emissions of three
 * signals. The test builds the object in the start state, connects counters, makes one state
 * change and compares the totals.
 */
#include <gtest/gtest.h>

#include "platform/AppLifecycle.h"

namespace duovella {
namespace {

struct TransitionCase {
  ApplicationState from;
  ApplicationState to;
  int becameActive;
  int enteredBackground;
  int changed;
};

class AppLifecycleTransitionTest : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(AppLifecycleTransitionTest, SignalsOnlyRealTransitions) {
  const TransitionCase& c = GetParam();
  // The start state goes in through the constructor, before the counters are connected, so only
  // the later setApplicationState call can be counted.
  AppLifecycle lifecycle(c.from);
  int active = 0;
  int background = 0;
  QList<ApplicationState> changed;
  QObject::connect(&lifecycle, &AppLifecycle::didBecomeActive, [&] { ++active; });
  QObject::connect(&lifecycle, &AppLifecycle::didEnterBackground, [&] { ++background; });
  QObject::connect(&lifecycle, &AppLifecycle::applicationStateChanged, [&](ApplicationState s) { changed << s; });

  lifecycle.setApplicationState(c.to);

  EXPECT_EQ(lifecycle.applicationState(), c.to);
  EXPECT_EQ(active, c.becameActive);
  EXPECT_EQ(background, c.enteredBackground);
  // Fatal on a mismatch, because the next step reads changed[0], which needs a non-empty list.
  ASSERT_EQ(changed.size(), c.changed);
  if (c.changed) {
    EXPECT_EQ(changed[0], c.to);
  }
}

// Setting the state it already has sends nothing. Moving from active to inactive sends only the
// general change signal.
INSTANTIATE_TEST_SUITE_P(
    Transitions, AppLifecycleTransitionTest,
    ::testing::Values(TransitionCase{ApplicationState::inactive, ApplicationState::active, 1, 0, 1},
                      TransitionCase{ApplicationState::background, ApplicationState::active, 1, 0, 1},
                      TransitionCase{ApplicationState::active, ApplicationState::inactive, 0, 0, 1},
                      TransitionCase{ApplicationState::active, ApplicationState::background, 0, 1, 1},
                      TransitionCase{ApplicationState::inactive, ApplicationState::background, 0, 1, 1},
                      TransitionCase{ApplicationState::active, ApplicationState::active, 0, 0, 0},
                      TransitionCase{ApplicationState::background, ApplicationState::background, 0, 0, 0}));

}  // namespace
}  // namespace duovella
