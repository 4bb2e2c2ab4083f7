// The mascot stage through real taps: focus, double-tap pokes with their bursts and squish, the
// heart, and the catch that follows a care gesture.

#include "model/QuickCareAction.h"
#include "ui/dashboard/CareAction.h"
#include "ui/dashboard/DashboardScreenFixture.h"

namespace duovella::testing {
namespace {

class StageTap : public DashboardScreen {};

TEST_F(StageTap, TapFocusesWithALightHapticAndNoPoke) {
  load();
  EXPECT_EQ(phone.viewModel().focusedPerson(), Person::partner);
  tap(Person::me);
  EXPECT_EQ(phone.viewModel().focusedPerson(), Person::me);
  phone.advance(0.2);
  EXPECT_TRUE(itemNamed(column(Person::me), "selectedBackground")->isVisible());
  // A tap on the other mascot soon after is a single tap of its own.
  tap(Person::partner);
  EXPECT_EQ(phone.viewModel().focusedPerson(), Person::partner);
  EXPECT_EQ(haptics(Haptic::impactOf(Style::light, 0.45)), 2);
  EXPECT_EQ(bursts(Person::me).count() + bursts(Person::partner).count(), 0);
  EXPECT_EQ(haptics(Haptic::impactOf(Style::rigid, 0.9)), 0);
  phone.advance(0.5);
  EXPECT_FALSE(itemNamed(column(Person::me), "selectedBackground")->isVisible());
  expectNoWarnings();
}

TEST_F(StageTap, SecondTapWithinTheWindowPokesThePartner) {
  load();
  tap(Person::partner);
  phone.advance(0.3);
  tap(Person::partner);

  // The view model's poke: haptics, toast and the poke note of a real room.
  EXPECT_EQ(haptics(Haptic::impactOf(Style::light, 0.45)), 1);
  EXPECT_EQ(haptics(Haptic::impactOf(Style::rigid, 0.9)), 1);
  EXPECT_EQ(phone.viewModel().hugToastText(), QStringLiteral("💞 戳了戳 小雨 的小脸蛋！"));
  EXPECT_EQ(hugNotes(), QStringList{QuickCareAction::pokeNote()});
  // Seven hearts over the partner, who squishes and tilts to the right.
  ASSERT_EQ(bursts(Person::partner).count(), 1);
  EXPECT_EQ(bursts(Person::partner).bursts()[0].count(), 7);
  EXPECT_EQ(burstViews(Person::partner), 1);
  EXPECT_EQ(burstViews(Person::me), 0);
  EXPECT_TRUE(squishing(Person::partner));
  EXPECT_FALSE(squishing(Person::me));
  QObject* tilt = itemNamed(column(Person::partner), "stageMascot")->findChild<QObject*>("mascotTilt");
  ASSERT_TRUE(tilt);
  phone.advance(0.12);
  EXPECT_GT(tilt->property("angle").toDouble(), 0);
  EXPECT_EQ(haptics(Haptic::impactOf(Style::soft, 0.75)), 1);

  phone.advance(0.03);  // t = 0.15
  EXPECT_FALSE(squishing(Person::partner));
  phone.advance(0.9);  // t = 1.05
  EXPECT_EQ(bursts(Person::partner).count(), 1);
  phone.advance(0.05);  // t = 1.10
  EXPECT_EQ(bursts(Person::partner).count(), 0);
  EXPECT_EQ(burstViews(Person::partner), 0);
  phone.advance(0.5);
  EXPECT_DOUBLE_EQ(tilt->property("angle").toDouble(), 0);
  expectNoWarnings();
}

TEST_F(StageTap, TapsHalfASecondApartOnlyFocus) {
  load();
  tap(Person::me);
  phone.advance(0.5);
  tap(Person::me);
  EXPECT_EQ(haptics(Haptic::impactOf(Style::light, 0.45)), 2);
  EXPECT_EQ(haptics(Haptic::impactOf(Style::rigid, 0.9)), 0);
  EXPECT_EQ(bursts(Person::me).count(), 0);
  EXPECT_TRUE(phone.viewModel().hugToastText().value_or(QString()).isEmpty());
  expectNoWarnings();
}

TEST_F(StageTap, EveryQuickTapAfterTheFirstPokesWithItsOwnBurst) {
  load();
  tap(Person::me);
  for (int i = 0; i < 4; ++i) {
    phone.advance(0.3);
    tap(Person::me);
  }
  EXPECT_EQ(haptics(Haptic::impactOf(Style::light, 0.45)), 1);
  EXPECT_EQ(haptics(Haptic::impactOf(Style::rigid, 0.9)), 4);
  // A poke on the own mascot sends nothing.
  EXPECT_TRUE(hugNotes().isEmpty());
  EXPECT_TRUE(phone.viewModel().hugToastText().value_or(QString()).startsWith(QStringLiteral("✨ 戳了戳自己的")));
  // Pokes at 0.3, 0.6, 0.9 and 1.2 s: the first left at 1.385 s, the others still float.
  phone.advance(0.2);  // t = 1.4
  EXPECT_EQ(bursts(Person::me).count(), 3);
  EXPECT_EQ(burstViews(Person::me), 3);
  phone.advance(1.0);
  EXPECT_EQ(bursts(Person::me).count(), 0);
  expectNoWarnings();
}

TEST_F(StageTap, HeartPokesThePartnerWithoutMovingTheFocus) {
  load();
  tap(Person::me);
  phone.advance(1);
  phone.click(item("heartButton"));
  EXPECT_EQ(phone.viewModel().focusedPerson(), Person::me);
  EXPECT_EQ(bursts(Person::partner).count(), 1);
  EXPECT_EQ(bursts(Person::me).count(), 0);
  EXPECT_EQ(hugNotes(), QStringList{QuickCareAction::pokeNote()});
  EXPECT_TRUE(squishing(Person::partner));
  expectNoWarnings();
}

class StageCatch : public DashboardScreen {
 protected:
  // A care gesture from the dock, through its own button when the dock has one.
  void sendCare(CareAction::Action action) {
    if (QQuickItem* button = item(QStringLiteral("careButton_") + CareAction::name(action))) {
      phone.click(button);
    } else {
      QMetaObject::invokeMethod(item(QStringLiteral("careDockCard")), "careTapped", Q_ARG(int, action));
      phone.settle();
    }
  }
};

TEST_F(StageCatch, CareGestureReplacesThePartnersHeartsWithTheCatch) {
  load();
  tap(Person::me);
  phone.advance(1);
  phone.click(item("heartButton"));
  phone.advance(0.5);
  ASSERT_EQ(bursts(Person::partner).count(), 1);
  phone.fakeBackend()->clearCalls();
  phone.fake().haptics().clear();

  sendCare(CareAction::Water);
  EXPECT_EQ(hugNotes(), QStringList{QuickCareAction::water.cloudNote()});
  phone.advance(0.12);
  EXPECT_EQ(bursts(Person::partner).bursts()[0].count(), 7);
  EXPECT_EQ(haptics(Haptic::impactOf(Style::light, 0.5)), 0);
  phone.advance(0.04);  // t = 0.16
  ASSERT_EQ(bursts(Person::partner).count(), 1);
  EXPECT_EQ(bursts(Person::partner).bursts()[0].symbols, (QStringList{"💗", QStringLiteral(u"\U0001F9CB"), "✨"}));
  EXPECT_EQ(burstViews(Person::partner), 1);
  EXPECT_EQ(bursts(Person::me).count(), 0);
  EXPECT_EQ(haptics(Haptic::impactOf(Style::light, 0.5)), 1);
  EXPECT_TRUE(squishing(Person::partner));
  phone.advance(0.14);  // t = 0.30
  EXPECT_FALSE(squishing(Person::partner));
  phone.advance(0.76);  // t = 1.06
  EXPECT_EQ(bursts(Person::partner).count(), 1);
  phone.advance(0.04);  // t = 1.10
  EXPECT_EQ(bursts(Person::partner).count(), 0);
  // The focus is not the catch's business.
  EXPECT_EQ(phone.viewModel().focusedPerson(), Person::me);
  expectNoWarnings();
}

TEST_F(StageCatch, ReduceMotionSendsTheGestureWithoutACatch) {
  load();
  phone.fake().accessibility().setReduceMotion(true);
  phone.settle();
  phone.fake().haptics().clear();
  sendCare(CareAction::Hug);
  phone.advance(1.2);
  EXPECT_EQ(hugNotes(), QStringList{QuickCareAction::hug.cloudNote()});
  EXPECT_EQ(bursts(Person::partner).count(), 0);
  EXPECT_EQ(haptics(Haptic::impactOf(Style::light, 0.5)), 0);
  EXPECT_FALSE(squishing(Person::partner));
  // A poke still shows its burst and squish.
  phone.click(item("heartButton"));
  EXPECT_EQ(bursts(Person::partner).count(), 1);
  EXPECT_TRUE(squishing(Person::partner));
  expectNoWarnings();
}

}  // namespace
}  // namespace duovella::testing
