// What the root screen derives from the view model: the root switch, the shown snapshot with its
// style, tint and the header's title, the stage's partner, the double-tap rule, the heart's scale
// the catch emoji of each care gesture, and the curve of the change that reaches the screen.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <vector>

#include "model/MascotAvatarStyle.h"
#include "support/HostileText.h"
#include "ui/dashboard/DashboardPresenter.h"
#include "ui/dashboard/DashboardScreenTestSupport.h"
#include "ui/dashboard/cards/MetricCardPresentation.h"
#include "ui/kit/MascotStyles.h"
#include "ui/kit/QtColor.h"

namespace duovella {
namespace {

using testing::ScreenPhone;
using Person = DashboardViewModel::FocusedPerson;
using Screen = DashboardPresenter::RootScreen;

class DashboardPresenterTest : public ::testing::Test {
 protected:
  void start(bool setupDone, const std::optional<VitalSnapshot>& partner) {
    testing::storeDashboardState(phone, setupDone, partner);
    presenter.setClock(phone.platform().clock);
    presenter.setViewModel(&phone.viewModel());
    presenter.setSetupCompleted(setupDone);
    phone.settle();
  }
  static QColor tintOf(const QString& avatar) { return toQColor(MascotAvatarStyle::from(avatar).primaryTint()); }
  // The header row's title over the shown snapshot, as the dashboard shows it.
  QString headerTitle() const {
    return MetricCardPresentation::headerFor(presenter.shownSnapshot(), !presenter.isPartnerFocused(), Instant()).title;
  }

  ScreenPhone phone;
  DashboardPresenter presenter;
};

TEST_F(DashboardPresenterTest, RootScreenFollowsTheSetupFlagThenThePartnerState) {
  start(false, testing::dashboardPartner(phone));
  ASSERT_TRUE(phone.viewModel().partnerCloudState().isConnected());
  EXPECT_EQ(presenter.rootScreen(), Screen::Setup);
  QSignalSpy changes(&presenter, &DashboardPresenter::rootScreenChanged);
  presenter.setSetupCompleted(true);
  EXPECT_EQ(presenter.rootScreen(), Screen::Dashboard);
  EXPECT_EQ(changes.count(), 1);

  phone.fakeBackend()->setDefaultSyncResult(RoomSyncResult{});
  phone.advance(8.5);
  ASSERT_TRUE(phone.viewModel().partnerCloudState().isWaitingForPartner());
  EXPECT_EQ(presenter.rootScreen(), Screen::Gate);
  EXPECT_GE(changes.count(), 2);
}

TEST_F(DashboardPresenterTest, ShownSnapshotFollowsTheFocus) {
  VitalSnapshot partner = testing::dashboardPartner(phone, QStringLiteral("  阿光 "));
  start(true, partner);
  ASSERT_TRUE(phone.viewModel().partnerCloudState().isConnected());

  // The partner is focused at start, with the name as the dashboard shows it.
  EXPECT_TRUE(presenter.isPartnerFocused());
  EXPECT_EQ(presenter.shownSnapshot().id, partner.id);
  EXPECT_EQ(presenter.shownSnapshot().displayName, "阿光");
  EXPECT_EQ(headerTitle(), "阿光 的此刻看板");
  EXPECT_EQ(presenter.shownStyle(), MascotStyles::Kitty);
  EXPECT_EQ(presenter.themeTint(), tintOf("kitty"));
  EXPECT_EQ(presenter.stagePartnerSnapshot().displayName, "阿光");

  QSignalSpy shown(&presenter, &DashboardPresenter::shownChanged);
  phone.viewModel().setFocusedPerson(Person::me);
  EXPECT_GE(shown.count(), 1);
  const VitalSnapshot& me = phone.viewModel().mySnapshot();
  EXPECT_EQ(presenter.shownSnapshot(), me);
  EXPECT_EQ(headerTitle(), "我的此刻看板");
  EXPECT_EQ(presenter.shownStyle(), MascotStyles::styleOf(me.avatarEmoji));
  EXPECT_EQ(presenter.themeTint(), tintOf(me.avatarEmoji));
  // The stage keeps the partner whatever the focus.
  EXPECT_EQ(presenter.stagePartnerSnapshot().id, partner.id);
}

TEST_F(DashboardPresenterTest, WithoutAConnectedPartnerTheDemoPartnerIsShown) {
  start(true, std::nullopt);
  ASSERT_FALSE(phone.viewModel().partnerCloudState().isConnected());
  EXPECT_EQ(presenter.shownSnapshot().id, "nra");
  EXPECT_EQ(presenter.stagePartnerSnapshot().id, "nra");
  EXPECT_EQ(headerTitle(), "nra 的此刻看板");
  EXPECT_EQ(presenter.themeTint(), tintOf("bunny"));
}

TEST_F(DashboardPresenterTest, PartnerNamesAreSanitisedAndNeverMarkup) {
  const struct {
    QString stored;
    QString shown;
  } cases[] = {{"", "TA"}, {"我", "TA"}, {"  ", "TA"}, {"<b>x</b>", "<b>x</b>"}};
  start(true, testing::dashboardPartner(phone));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    phone.fakeBackend()->setDefaultSyncResult(RoomSyncResult{std::nullopt, testing::dashboardPartner(phone, c.stored)});
    phone.advance(8.5);
    // The backend's own split already sanitises; the presenter holds even for an unsanitised state.
    EXPECT_EQ(presenter.stagePartnerSnapshot().displayName, c.shown);
    EXPECT_EQ(headerTitle(), c.shown + " 的此刻看板");
  }
}

TEST_F(DashboardPresenterTest, TheBoardTitleKeepsItsDirectionWhateverThePartnersName) {
  start(true, testing::dashboardPartner(phone));
  for (const testing::HostileText& hostile : testing::hostileTexts()) {
    SCOPED_TRACE(hostile.name);
    // Unbounded on purpose: the presenter holds even for a state that did not come through the backend client.
    phone.fakeBackend()->setDefaultSyncResult(
        RoomSyncResult{std::nullopt, testing::dashboardPartner(phone, hostile.text)});
    phone.advance(8.5);
    EXPECT_TRUE(testing::keepsItsOwnDirection(headerTitle())) << headerTitle().toStdString();
    EXPECT_TRUE(headerTitle().endsWith(QStringLiteral(" 的此刻看板")));
  }
}

TEST_F(DashboardPresenterTest, SecondTapWithinTheWindowPokesPerSide) {
  start(true, std::nullopt);
  const struct {
    Person person;
    double at;
    bool pokes;
  } taps[] = {
      {Person::partner, 10.0, false},     // first tap ever
      {Person::partner, 10.25, true},     // 0.25 s later
      {Person::partner, 10.5, true},      // measured from the poking tap
      {Person::me, 10.75, false},         // the other side has its own time
      {Person::partner, 10.9375, false},  // 0.4375 s
      {Person::partner, 11.4375, false},  // 0.5 s
      {Person::partner, 11.25, true},     // the clock went back
      {Person::me, 10.5, true},
  };
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.at);
    EXPECT_EQ(presenter.registerMascotTap(tap.person, tap.at), tap.pokes);
  }
}

TEST_F(DashboardPresenterTest, HeartScaleAndTilts) {
  start(true, std::nullopt);
  EXPECT_DOUBLE_EQ(presenter.heartScale(false, true, 0), 0.94);
  EXPECT_DOUBLE_EQ(presenter.heartScale(false, true, 1), 1.16);
  EXPECT_DOUBLE_EQ(presenter.heartScale(true, true, 1), 1);
  EXPECT_DOUBLE_EQ(presenter.heartScale(false, false, 1), 1);
  EXPECT_DOUBLE_EQ(presenter.squishTiltDegrees(Person::me), -6);
  EXPECT_DOUBLE_EQ(presenter.squishTiltDegrees(Person::partner), 6);
  EXPECT_DOUBLE_EQ(presenter.squishScaleX(), 1.24);
  EXPECT_DOUBLE_EQ(presenter.squishScaleY(), 0.76);
  EXPECT_EQ(presenter.dotColor(), QColor::fromRgbF(0.2f, 0.78f, 0.52f, 1));
  EXPECT_EQ(presenter.receiptSymbolColor(), QColor::fromRgbF(0.2f, 0.72f, 0.48f, 1));
}

TEST_F(DashboardPresenterTest, CatchEmojiOfEachGesture) {
  start(true, std::nullopt);
  EXPECT_EQ(presenter.catchEmoji(CareAction::Hug), QStringLiteral(u"\u2601\uFE0F"));
  EXPECT_EQ(presenter.catchEmoji(CareAction::Water), QStringLiteral(u"\U0001F9CB"));
  EXPECT_EQ(presenter.catchEmoji(CareAction::Charge), QStringLiteral(u"\u26A1\uFE0F"));
  EXPECT_EQ(presenter.catchEmoji(CareAction::Goodnight), QStringLiteral(u"\U0001F319"));
  // A value QML could pass that is no gesture.
  EXPECT_EQ(presenter.catchEmoji(CareAction::Action(7)), QString());
}

TEST_F(DashboardPresenterTest, PokesAndCatchesSquishAlongTheSpringsOfTheirSteps) {
  start(true, std::nullopt);
  using Spring = DashboardPresenter::Spring;
  const auto spring = [](const StageSide& side) {
    return std::pair(side.squishResponse(), side.squishDampingFraction());
  };
  const auto pair = [](Spring s) { return std::pair(s.response, s.dampingFraction); };
  StageSide& partner = *presenter.partnerSide();

  presenter.poke(Person::partner);
  EXPECT_TRUE(partner.isSquishing());
  EXPECT_EQ(spring(partner), pair(DashboardPresenter::kPokeSquishIn));
  EXPECT_FALSE(presenter.meSide()->isSquishing());
  phone.fake().clock().advance(0.14);
  EXPECT_FALSE(partner.isSquishing());
  EXPECT_EQ(spring(partner), pair(DashboardPresenter::kPokeSquishOut));
  EXPECT_EQ(partner.heartBursts()->count(), 1);

  presenter.playCatch(CareAction::Charge);
  phone.fake().clock().advance(0.15);
  EXPECT_TRUE(partner.isSquishing());
  EXPECT_EQ(spring(partner), pair(DashboardPresenter::kCatchSquishIn));
  ASSERT_EQ(partner.heartBursts()->count(), 1);
  EXPECT_EQ(partner.heartBursts()->bursts()[0].symbols[1], presenter.catchEmoji(CareAction::Charge));
  phone.fake().clock().advance(0.14);
  EXPECT_FALSE(partner.isSquishing());
  EXPECT_EQ(spring(partner), pair(DashboardPresenter::kCatchSquishOut));
  phone.fake().clock().advance(1);
  EXPECT_EQ(partner.heartBursts()->count(), 0);

  // A value that is no gesture plays no catch at all.
  presenter.playCatch(CareAction::Action(7));
  phone.fake().clock().advance(1.2);
  EXPECT_EQ(partner.heartBursts()->count(), 0);
  EXPECT_FALSE(partner.isSquishing());
}

TEST_F(DashboardPresenterTest, AChangeReachesTheScreenWithTheCurveItIsMadeWith) {
  start(true, testing::dashboardPartner(phone));
  struct Seen {
    bool animates;
    bool spring;
    double seconds;
    double damping;
    // What follows the change moves along its spring.
    bool springChange;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  const auto record = [&] {
    seen.push_back({presenter.changeAnimates(), presenter.changeIsSpring(), presenter.changeSeconds(),
                    presenter.changeDampingFraction(), presenter.springChange()});
  };
  QObject::connect(&presenter, &DashboardPresenter::shownChanged, record);
  QObject::connect(&phone.viewModel(), &DashboardViewModel::hugToastTextChanged, record);

  // A tap focuses along the focus spring.
  presenter.tapMascot(Person::me);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (Seen{true, true, 0.22, 0.85, true}));
  EXPECT_FALSE(presenter.changeAnimates());
  // The view model's own focus change carries no animation.
  seen.clear();
  phone.viewModel().setFocusedPerson(Person::partner);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].animates);
  EXPECT_FALSE(seen[0].springChange);
  // A toast comes along its spring and leaves along the ease-out.
  seen.clear();
  phone.viewModel().pokeMascot(Person::me);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (Seen{true, true, 0.25, 0.85, true}));
  seen.clear();
  phone.advance(2.9);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.back().animates);
  EXPECT_FALSE(seen.back().spring);
  EXPECT_FALSE(seen.back().springChange);
  EXPECT_EQ(seen.back().seconds, 0.25);
  EXPECT_FALSE(presenter.changeAnimates());
}

TEST_F(DashboardPresenterTest, RelativeSyncTextUsesTheProjectClock) {
  start(true, std::nullopt);
  VitalSnapshot snapshot = phone.viewModel().mySnapshot();
  snapshot.updatedAt = phone.fake().clock().now();
  phone.fake().clock().advance(125);
  EXPECT_EQ(presenter.relativeSyncText(snapshot), "2 分钟前更新");
}

}  // namespace
}  // namespace duovella
