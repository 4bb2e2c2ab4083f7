// The header row and the metric card grid as loaded QML: taps open the details with one light
// haptic, the battery card takes none, a press shrinks the card, names are shown as plain text,
// and each value counts to a new one (at once with reduce motion).

#include <gtest/gtest.h>

#include <QQmlContext>
#include <functional>
#include <string>

#include "screen_support/ScreenPhone.h"
#include "ui/dashboard/DashboardScreenTestSupport.h"
#include "ui/dashboard/cards/MetricCardPresentation.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

// The scene reads `sample` by name, so that context property must be set before loading. Each
// request replaces `requested` with a new array through concat, because pushing into the old one
// in place would not notify the property's readers. With x at 18 and 36 taken off the width, the
// column keeps 18 on both sides.
const char* kScene = R"QML(
import QtQuick
import Duovella
Item {
    property var requested: []
    Column {
        x: 18
        width: parent.width - 36
        spacing: 12
        BentoHeader { objectName: "header"; width: parent.width; snapshot: sample; isMe: false }
        MetricCardGrid {
            objectName: "grid"
            width: parent.width
            snapshot: sample
            themeTint: Mascot.primaryTint(Mascot.styleOf("bunny"))
            cardHeight: 140
            onDetailRequested: (kind) => requested = requested.concat([kind])
        }
    }
})QML";

// Several values are picked for particular checks: the name holds markup for the plain-text test,
// and 18 percent gives the 0.18 fill in the capsule check. No heart rate is set, which lets the
// activity card show steps in the counting test.
VitalSnapshot sample() {
  VitalSnapshot s;
  s.displayName = QStringLiteral("<b>x</b>");
  s.avatarEmoji = QStringLiteral("bunny");
  s.stressScore = 60;
  s.hrvMilliseconds = 40;
  s.sleepHours = 7.4;
  s.batteryPercent = 18;
  s.todaySteps = 6420;
  s.stepGoal = 8000;
  return s;
}

class MetricCardScreenTest : public ::testing::Test {
 protected:
  // The context property goes in first because the bindings look it up while the scene loads. A
  // failed load is fatal here, so gtest skips the test body and no lookup runs against an empty
  // scene.
  void SetUp() override {
    phone.engine().rootContext()->setContextProperty(QStringLiteral("sample"), QVariant::fromValue(sample()));
    ASSERT_TRUE(phone.load(QString::fromUtf8(kScene)));
  }
  QQuickItem* card(const char* kind) { return phone.find(QStringLiteral("metricCard_") + QLatin1String(kind)); }
  // The QML array holds plain numbers, so each one is cast back to the enum; the list keeps the
  // order of the taps.
  QList<MetricKind::Kind> requested() {
    QList<MetricKind::Kind> kinds;
    for (const QVariant& kind : phone.root()->property("requested").toList())
      kinds.append(MetricKind::Kind(kind.toInt()));
    return kinds;
  }

  // Declared before `phone`, so it is constructed first and destroyed last and already exists when
  // SetUp loads the scene.
  testing::WarningCollector warnings;
  ScreenPhone phone;
};

TEST_F(MetricCardScreenTest, SleepCardPlaysOneLightHapticAndAsksForItsDetail) {
  phone.click(card("sleep"));
  EXPECT_EQ(requested(), QList{MetricKind::Sleep});
  // Fatal on a wrong count, because the next line indexes the first event.
  ASSERT_EQ(phone.fake().haptics().events().size(), 1u);
  EXPECT_EQ(phone.fake().haptics().events()[0], RecordingHaptics::Event::impactOf(Haptics::ImpactStyle::light));

  phone.click(card("stress"));
  phone.click(card("activity"));
  EXPECT_EQ(requested(), (QList{MetricKind::Sleep, MetricKind::Stress, MetricKind::Activity}));
  // Events add up over the whole test: one from the sleep tap and one from each of the two later
  // taps.
  EXPECT_EQ(phone.fake().haptics().events().size(), 3u);
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(MetricCardScreenTest, BatteryCardDoesNothingWhenTapped) {
  phone.click(card("battery"));
  phone.press(card("battery"));
  phone.advance(0.3);
  // Checked while the finger is still down; after the release, a scale of 1 would say nothing
  // about the press.
  EXPECT_DOUBLE_EQ(card("battery")->findChild<QQuickItem*>(QStringLiteral("softScaleContent"))->scale(), 1);
  phone.release(card("battery"));
  EXPECT_TRUE(requested().isEmpty());
  EXPECT_TRUE(phone.fake().haptics().events().empty());
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(MetricCardScreenTest, PressingACardShrinksItUntilRelease) {
  // The search starts at the card because the battery card has a child of the same name.
  QQuickItem* content = card("stress")->findChild<QQuickItem*>(QStringLiteral("softScaleContent"));
  ASSERT_TRUE(content);
  phone.press(card("stress"));
  phone.advance(0.4);
  EXPECT_NEAR(content->scale(), 0.965, 1e-6);
  phone.release(card("stress"));
  phone.advance(0.4);
  EXPECT_NEAR(content->scale(), 1, 1e-6);
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(MetricCardScreenTest, CardsAreAtLeastCardHeightAndShowThePresentedValues) {
  for (const char* kind : {"stress", "sleep", "activity", "battery"}) EXPECT_GE(card(kind)->height(), 140) << kind;
  EXPECT_EQ(card("stress")->y(), card("sleep")->y());
  EXPECT_GT(card("battery")->y(), card("stress")->y());
  QQuickItem* value = card("activity")->findChild<QQuickItem*>(QStringLiteral("cardValue"));
  // The expected text comes from the presenter for an equal snapshot, so this checks the wiring
  // from presenter to card and stays valid if the format changes.
  EXPECT_EQ(value->property("text").toString(),
            MetricCardPresentation::cardFor(sample(), MetricKind::Activity, {}).value);
  QQuickItem* fill = card("battery")->findChild<QQuickItem*>(QStringLiteral("capsuleFill"));
  QQuickItem* track = card("battery")->findChild<QQuickItem*>(QStringLiteral("capsuleTrack"));
  // The expected width is worked out from the track's laid-out width, so it does not depend on the
  // phone's size; 0.18 is the sample's 18 percent.
  EXPECT_DOUBLE_EQ(fill->width(), MetricCardPresentation::progressFillWidth(0.18, track->width()));
  EXPECT_EQ(fill->property("color").value<QColor>(), QColor::fromRgbF(0.94f, 0.44f, 0.52f));
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

// A new snapshot for the grid; its cards count to the new values.
void showSnapshot(ScreenPhone& phone, const VitalSnapshot& snapshot) {
  phone.find(QStringLiteral("grid"))->setProperty("snapshot", QVariant::fromValue(snapshot));
  phone.settle();
}

// `from` and `to` edit the same snapshot one after the other, so one field differs between the two
// showings; `before` and `after` are the texts expected at rest.
struct CountCase {
  const char* card;
  std::function<void(VitalSnapshot&)> from, to;
  QString before, after;
};

TEST_F(MetricCardScreenTest, EachValueCountsThroughIntermediateStatesToTheNewOne) {
  // The sleep texts turn the fraction into minutes: 7.4 hours is 7 and 0.4 x 60 = 24 minutes, and
  // 8.1 gives 6 minutes, padded to 06. Activity appears twice because its value is the heart rate
  // when there is one and the step count otherwise.
  const CountCase cases[] = {
      {"stress", [](VitalSnapshot& s) { s.stressScore = 45; }, [](VitalSnapshot& s) { s.stressScore = 62; }, "45",
       "62"},
      {"sleep", [](VitalSnapshot& s) { s.sleepHours = 7.4; }, [](VitalSnapshot& s) { s.sleepHours = 8.1; }, "7h 24m",
       "8h 06m"},
      {"activity", [](VitalSnapshot& s) { s.heartRateBPM = 66; }, [](VitalSnapshot& s) { s.heartRateBPM = 71; }, "66",
       "71"},
      {"activity", [](VitalSnapshot& s) { s.todaySteps = 420; }, [](VitalSnapshot& s) { s.todaySteps = 980; }, "420",
       "980"},
      {"battery", [](VitalSnapshot& s) { s.batteryPercent = 45; }, [](VitalSnapshot& s) { s.batteryPercent = 62; },
       "45%", "62%"},
  };
  for (const bool reduceMotion : {false, true}) {
    for (const CountCase& c : cases) {
      SCOPED_TRACE(std::string(c.card) + " " + c.after.toStdString() + (reduceMotion ? " reduced" : ""));
      // An earlier turn may have left reduce motion on, so each case starts with it off and lets
      // the starting value finish within the following second.
      phone.fake().accessibility().setReduceMotion(false);
      VitalSnapshot s = sample();
      c.from(s);
      showSnapshot(phone, s);
      phone.advance(1);
      QQuickItem* value = card(c.card)->findChild<QQuickItem*>(QStringLiteral("cardValue"));
      QQuickItem* rest = value->findChild<QQuickItem*>(QStringLiteral("countingText"));
      // Fatal, because a count that begins from another text would prove nothing about the change
      // to `after`.
      ASSERT_EQ(rest->property("text").toString(), c.before);
      phone.fake().accessibility().setReduceMotion(reduceMotion);
      phone.settle();

      c.to(s);
      showSnapshot(phone, s);
      // No time is advanced in this branch, so the new text must already be at rest right after
      // the snapshot is shown.
      if (reduceMotion) {
        EXPECT_FALSE(value->property("rolling").toBool());
        EXPECT_TRUE(rest->isVisible());
        EXPECT_EQ(rest->property("text").toString(), c.after);
        continue;
      }
      // Some frames show a changed place with its new character part-way up from below.
      int between = 0;
      // Thirty steps of 16 ms sample the first 0.48 seconds of the count.
      for (int frame = 0; frame < 30; ++frame) {
        phone.advance(0.016);
        for (QQuickItem* arriving : testing::itemsNamed(value, QStringLiteral("countingArriving"))) {
          QQuickItem* place = arriving->parentItem();
          // The half-unit margins leave out characters that have not set off or have already
          // arrived. Each moving place adds one, so a frame with two changing digits can add two.
          if (place->isVisible() && arriving->y() > 0.5 && arriving->y() < place->height() - 0.5) ++between;
        }
      }
      EXPECT_GE(between, 3);
      phone.advance(1);
      EXPECT_FALSE(value->property("rolling").toBool());
      EXPECT_TRUE(rest->isVisible());
      EXPECT_EQ(rest->property("text").toString(), c.after);
    }
  }
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(MetricCardScreenTest, PartnerNameInTheHeaderIsPlainText) {
  QQuickItem* title = phone.find(QStringLiteral("headerTitle"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->property("text").toString(), QStringLiteral("<b>x</b> 的此刻看板"));
  EXPECT_EQ(title->property("textFormat").toInt(), 0);  // Text.PlainText
  // The same title item is read again afterwards, so the switch must update its text in place.
  phone.root()->findChild<QQuickItem*>(QStringLiteral("header"))->setProperty("isMe", true);
  phone.settle();
  EXPECT_EQ(title->property("text").toString(), QStringLiteral("我的此刻看板"));
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

}  // namespace
}  // namespace duovella
