// How the paired dashboard moves and sets its type: a mascot tap moves every tint that follows the
// focus along the tap's spring while other focus changes show at once, the values count to the
// newly focused person's, only the repeating animations run at rest, and every text is set in the
// rounded face of its weight.

#include <QFont>
#include <algorithm>
#include <cmath>

#include "model/CoupleProfileStore.h"
#include "screen_support/RunningAnimations.h"
#include "screen_support/ScreenAssertions.h"
#include "ui/dashboard/DashboardScreenFixture.h"
#include "ui/dashboard/cards/MetricCardPresentation.h"
#include "ui/kit/MascotStyles.h"
#include "ui/kit/QtColor.h"
#include "ui/kit/Theme.h"

namespace duovella::testing {
namespace {

QColor colorOf(QQuickItem* item, const char* property = "color") { return item->property(property).value<QColor>(); }
// Texts keep their colour in 8 bits a channel.
QRgb rgba(const QColor& c) { return c.rgba(); }

class DashboardMotion : public DashboardScreen {
 protected:
  // The own phone at 15 % without a charger (its battery card turns pink), the partner at 72 %
  // while charging (theme tint).
  void loadLowOwnBattery() {
    phone.fake().preferences().setString(CoupleProfileStore::kAvatarKey, QStringLiteral("cloud"));
    phone.fake().battery().setLevel(0.15f);
    load();
    ASSERT_EQ(phone.viewModel().focusedPerson(), Person::partner);
    ASSERT_EQ(phone.viewModel().mySnapshot().batteryPercent, 15);
  }
  QQuickItem* cardBody(const char* kind) const {
    return itemNamed(item(QStringLiteral("metricCard_") + QLatin1String(kind)), QStringLiteral("metricCardBody"));
  }
  // Every colour that follows the focused person's tint, by what it colours, with the tint it
  // shows for `tint` and the battery card's tint for `battery`.
  struct Tinted {
    const char* what;
    QColor shown;
    QColor expected;
  };
  QList<Tinted> tinted(const QColor& tint, const QColor& battery) const {
    return {
        {"stage", colorOf(item("twinMascotStage"), "tintColor"), tint},
        {"weather bar border", colorOf(item("weatherBarCard"), "borderColor"), Theme::withOpacity(tint, 0.18)},
        {"dock", colorOf(item("careDockCard"), "tintColor"), tint},
        {"toast", colorOf(item("toastBody")), Theme::withOpacity(tint, 0.96)},
        {"stress card", colorOf(cardBody("stress"), "tintColor"), tint},
        {"stress progress", colorOf(itemNamed(cardBody("stress"), "capsuleFill")), tint},
        {"sleep badge", colorOf(itemNamed(cardBody("sleep"), "cardBadge")), tint},
        {"battery card", colorOf(cardBody("battery"), "tintColor"), battery},
        {"battery progress", colorOf(itemNamed(cardBody("battery"), "capsuleFill")), battery},
    };
  }
};

TEST_F(DashboardMotion, AMascotTapMovesEveryTintAlongTheFocusSpring) {
  loadLowOwnBattery();
  const QColor kitty = MascotStyles::primaryTint(MascotStyles::Kitty);
  const QColor cloud = MascotStyles::primaryTint(MascotStyles::Cloud);
  const QColor pink = toQColor(MetricCardPresentation::kLowBatteryTint);
  for (const Tinted& t : tinted(kitty, kitty)) EXPECT_EQ(rgba(t.shown), rgba(t.expected)) << t.what;

  tap(Person::me);
  EXPECT_EQ(phone.viewModel().focusedPerson(), Person::me);
  // Half-way through the spring's 0.31 s every tint is on its way, the theme's all at one point.
  phone.advance(0.08);
  const QColor stage = colorOf(item("twinMascotStage"), "tintColor");
  EXPECT_TRUE(isBetween(stage, kitty, cloud));
  for (const Tinted& t : tinted(stage, stage)) {
    if (QByteArray(t.what).startsWith("battery")) continue;
    EXPECT_EQ(rgba(t.shown), rgba(t.expected)) << t.what;
  }
  EXPECT_TRUE(isBetween(colorOf(cardBody("battery"), "tintColor"), kitty, pink));
  // The mascots grow and shrink along the same spring.
  const double meSize = itemNamed(column(Person::me), "stageMascot")->property("size").toDouble();
  EXPECT_GT(meSize, 81);
  EXPECT_LT(meSize, 93);
  // The values count to the own ones meanwhile.
  EXPECT_TRUE(itemNamed(cardBody("battery"), "cardValue")->property("rolling").toBool());

  phone.advance(0.4);
  for (const Tinted& t : tinted(cloud, pink)) EXPECT_EQ(rgba(t.shown), rgba(t.expected)) << t.what;
  EXPECT_EQ(itemNamed(cardBody("battery"), "cardValue")->property("text").toString(), "15%");
  EXPECT_FALSE(itemNamed(cardBody("battery"), "cardValue")->property("rolling").toBool());

  // A focus set without a tap shows at once.
  phone.viewModel().setFocusedPerson(Person::partner);
  phone.settle();
  for (const Tinted& t : tinted(kitty, kitty)) EXPECT_EQ(rgba(t.shown), rgba(t.expected)) << t.what;
  EXPECT_EQ(itemNamed(column(Person::partner), "stageMascot")->property("size").toDouble(), 94);
  EXPECT_EQ(itemNamed(column(Person::me), "stageMascot")->property("size").toDouble(), 80);
  expectNoWarnings();
}

TEST_F(DashboardMotion, TheToastComesAlongItsSpringAndLeavesOnTheEaseOut) {
  load();
  QQuickItem* capsule = item("toastCapsule");
  ASSERT_FALSE(capsule->isVisible());
  phone.viewModel().pokeMascot(Person::me);
  phone.settle();
  ASSERT_FALSE(phone.viewModel().hugToastText().value_or(QString()).isEmpty());
  const double hidden = -capsule->height();
  EXPECT_NEAR(capsule->y(), hidden, 1e-9);
  phone.advance(0.064);
  EXPECT_GT(capsule->y(), hidden + 1);
  EXPECT_LT(capsule->y(), 51);
  EXPECT_GT(capsule->opacity(), 0);
  EXPECT_LT(capsule->opacity(), 1);
  // In place once the toast's spring (0.25 s, damping 0.85) has settled.
  phone.advance(0.45);
  EXPECT_DOUBLE_EQ(capsule->y(), 52);
  EXPECT_DOUBLE_EQ(capsule->opacity(), 1);

  // Cleared after 2.8 s, it leaves along the 0.25 s ease-out, fast at first.
  phone.advance(2.8 - 0.064 - 0.45 + 0.008);
  ASSERT_FALSE(phone.viewModel().hugToastText().has_value());
  phone.advance(0.064);
  const double outAt = capsule->y();
  EXPECT_LT(outAt, 51);
  EXPECT_GT(outAt, hidden + 1);
  EXPECT_GT(capsule->opacity(), 0);
  EXPECT_LT(capsule->opacity(), 0.8);
  phone.advance(0.25);
  EXPECT_FALSE(capsule->isVisible());
  expectNoWarnings();
}

TEST_F(DashboardMotion, AtRestOnlyTheFloatsAndTheHeartPulseRun) {
  load();
  tap(Person::me);
  phone.advance(1.5);
  const QList<RunningAnimation> running = runningAnimations(root);
  for (const RunningAnimation& animation : running)
    EXPECT_TRUE(animation.repeats) << animation.description.toStdString();
  EXPECT_FALSE(running.isEmpty());

  phone.fake().accessibility().setReduceMotion(true);
  phone.settle();
  EXPECT_TRUE(runningAnimations(root).isEmpty()) << describe(runningAnimations(root)).toStdString();
  expectNoWarnings();
}

TEST_F(DashboardMotion, TextsAreSetInTheRoundedFaceOfTheirWeight) {
  load();
  struct Case {
    // Where to look for the text (the whole screen when null).
    const char* within;
    const char* name;
    QFont::Weight weight;
  };
  const Case cases[] = {
      {nullptr, "appTitle", QFont::ExtraBold},
      {nullptr, "settingsText", QFont::Bold},
      {nullptr, "nameText", QFont::ExtraBold},
      {nullptr, "heartGlyph", QFont::Normal},
      // The own city is still being located; the partner's shows its weather.
      {"myCityChip", "chipText", QFont::DemiBold},
      {"partnerCityChip", "chipText", QFont::Bold},
      {nullptr, "weatherComparison", QFont::DemiBold},
      {nullptr, "headerTitle", QFont::Bold},
      {nullptr, "headerSyncText", QFont::Medium},
      {nullptr, "cardTitle", QFont::Bold},
      {nullptr, "cardBadge", QFont::Bold},
      {"metricCard_stress", "countingText", QFont::ExtraBold},
      {nullptr, "cardUnit", QFont::Bold},
      {nullptr, "careTitle", QFont::Bold},
      {nullptr, "careSentLabel", QFont::Bold},
      {nullptr, "careBadgeGlyph", QFont::Normal},
      {nullptr, "toastText", QFont::Bold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(testing::isSetInRoundedFace(
        itemNamed(c.within ? item(QString::fromLatin1(c.within)) : root, QString::fromLatin1(c.name)), c.weight));
  }
  expectNoWarnings();
}

}  // namespace
}  // namespace duovella::testing
