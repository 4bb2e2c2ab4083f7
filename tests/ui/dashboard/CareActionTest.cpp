// The care gestures as the screens name them: each stands for its model gesture under its raw
// value, in dock order, and a number that is no gesture is refused, not read as a hug, by the
// dock's texts and colours and by the starter that sends it.

#include <gtest/gtest.h>

#include "ui/dashboard/DashboardScreenFixture.h"
#include "ui/dashboard/dock/CareDockPresentation.h"
#include "ui/shell/ViewModelActions.h"

namespace duovella::testing {
namespace {

TEST(CareActionTest, EachGestureIsItsModelGestureInDockOrder) {
  const QList<QuickCareAction> model = QuickCareAction::allCases();
  const QList<CareAction::Action> screens = CareAction::all();
  ASSERT_EQ(screens.size(), model.size());
  for (int i = 0; i < screens.size(); ++i) {
    SCOPED_TRACE(model[i].rawValue().toStdString());
    EXPECT_EQ(CareAction::toModel(screens[i]), model[i]);
    EXPECT_EQ(CareAction::fromModel(model[i]), screens[i]);
    EXPECT_EQ(CareAction::name(screens[i]), model[i].rawValue());
  }
}

TEST(CareActionTest, ANumberThatIsNoGestureIsRefused) {
  CareDockPresentation dock;
  for (int value : {-1, 4, 99}) {
    SCOPED_TRACE(value);
    const auto action = CareAction::Action(value);
    EXPECT_FALSE(CareAction::toModel(action));
    EXPECT_TRUE(CareAction::name(action).isEmpty());
    EXPECT_TRUE(dock.title(action).isEmpty());
    EXPECT_TRUE(dock.badgeGlyph(action).isEmpty());
    EXPECT_TRUE(dock.particleSymbols(action).isEmpty());
    EXPECT_EQ(dock.pillBackground(action, false).alpha(), 0);
  }
}

class CareStarter : public DashboardScreen {};

TEST_F(CareStarter, SendsTheGestureItIsGivenAndNothingForANumberThatIsNone) {
  load();
  ViewModelActions& actions = *phone.ui().actions();
  actions.sendQuickCare(CareAction::Action(7));
  phone.advance(0.5);
  EXPECT_TRUE(hugNotes().isEmpty());
  actions.sendQuickCare(CareAction::Goodnight);
  phone.advance(0.5);
  EXPECT_EQ(hugNotes(), QStringList{QuickCareAction::goodnight.cloudNote()});
  expectNoWarnings();
}

}  // namespace
}  // namespace duovella::testing
