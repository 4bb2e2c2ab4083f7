// The metric detail sheet as loaded QML: its height follows the measured content (small changes
// ignored), its stage bar and marker come from the presenter, "完成" asks to close, the
// partner's name is plain text, its content pulled down past the top drags the sheet that hosts
// it, and its texts are set in the rounded face of their weight.

#include <gtest/gtest.h>

#include <QFont>
#include <QQmlContext>
#include <algorithm>
#include <utility>

#include "screen_support/ScreenAssertions.h"
#include "screen_support/ScreenPhone.h"
#include "ui/dashboard/detail/MetricDetailPresentation.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

// `sampleKind` and `sample` are context properties that must exist before loading. `isPartner`
// makes the header show the snapshot's name, and the root merely counts done requests, so the
// sheet stays up after one.
const char* kScene = R"QML(
import QtQuick
import Duovella
Item {
    property int doneCount: 0
    MetricDetailSheet {
        objectName: "sheet"
        width: parent.width
        height: fittedSheetHeight - 20
        kind: sampleKind
        snapshot: sample
        isPartner: true
        onDoneRequested: parent.doneCount += 1
    }
})QML";

// The three stages add up to the 7.4 hours of sleep, so their fractions fill the whole bar, and an
// HRV of 40 counts as a reading, so the stress marker shows.
VitalSnapshot sample() {
  VitalSnapshot s;
  s.displayName = QStringLiteral("<b>x</b>");
  s.avatarEmoji = QStringLiteral("bear");
  s.stressScore = 60;
  s.hrvMilliseconds = 40;
  s.restingHeartRateBPM = 58;
  s.sleepHours = 7.4;
  s.deepSleepHours = 1.5;
  s.coreSleepHours = 4.2;
  s.remSleepHours = 1.7;
  s.todaySteps = 6420;
  s.stepGoal = 8000;
  return s;
}

class MetricDetailSheetTest : public ::testing::Test {
 protected:
  // Returns null when the scene fails to load, so callers must check the sheet before using it.
  // The kind is passed as an int, the form in which the tests also set the `kind` property later.
  QQuickItem* load(MetricKind::Kind kind, const VitalSnapshot& snapshot) {
    context()->setContextProperty(QStringLiteral("sampleKind"), int(kind));
    context()->setContextProperty(QStringLiteral("sample"), QVariant::fromValue(snapshot));
    if (!phone.load(QString::fromUtf8(kScene))) return nullptr;
    return phone.find(QStringLiteral("sheet"));
  }
  QQmlContext* context() { return phone.engine().rootContext(); }
  // Read anew on each call, because the value changes when the content or the kind does.
  double fitted(QQuickItem* sheet) { return sheet->property("fittedSheetHeight").toDouble(); }
  // Positioners lay out when the window draws its next frame.
  void relayout() {
    phone.grab();
    phone.settle();
  }
  double measured(QQuickItem* sheet) { return sheet->property("contentHeight").toDouble(); }

  testing::WarningCollector warnings;
  ScreenPhone phone;
};

TEST_F(MetricDetailSheetTest, HeightFollowsTheMeasuredContentAndIgnoresSmallChanges) {
  QQuickItem* sheet = load(MetricKind::Stress, sample());
  ASSERT_TRUE(sheet);
  const double first = fitted(sheet);
  // 640 is the stress kind's starting height. The expected value is worked out from the content as
  // actually measured, so it does not depend on the fonts in use.
  EXPECT_EQ(first, MetricDetailPresentation::fittedHeight(measured(sheet), 640));
  // The fit must lie strictly inside its bounds of 400 and 760; at a bound, the five extra points
  // below could be cut off and the height would not move as expected.
  EXPECT_GT(first, 400);
  EXPECT_LT(first, 760);

  // Two points more content keeps the height; five more refits it.
  QQuickItem* headerCard = phone.find(QStringLiteral("detailHeaderCard"));
  ASSERT_TRUE(headerCard);
  const double headerHeight = headerCard->height();
  headerCard->setHeight(headerHeight + 2);
  relayout();
  EXPECT_EQ(fitted(sheet), first);
  // This is 3 more than the last step but 5 more than the content that `first` was fitted to. The
  // skipped change is not lost: the new target is compared with the height still in use and is 5
  // away, so the sheet grows by the full 5.
  headerCard->setHeight(headerHeight + 5);
  relayout();
  EXPECT_EQ(fitted(sheet), first + 5);

  // Another snapshot with other texts refits to its own content.
  VitalSnapshot calmer = sample();
  // An HRV of 0 counts as no reading, which changes the headline and the other stress texts and
  // with them the content's height.
  calmer.hrvMilliseconds = 0;
  context()->setContextProperty(QStringLiteral("sample"), QVariant::fromValue(calmer));
  relayout();
  // The height in use, first + 5, is passed as the current one, because a fit within 2 of it would
  // be kept.
  EXPECT_EQ(fitted(sheet), MetricDetailPresentation::fittedHeight(measured(sheet), first + 5));
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(MetricDetailSheetTest, AKindChangeStartsAgainFromItsOwnHeight) {
  QQuickItem* sheet = load(MetricKind::Activity, sample());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(fitted(sheet), MetricDetailPresentation::fittedHeight(measured(sheet), 470));
  sheet->setProperty("kind", int(MetricKind::Sleep));
  relayout();
  // The fit starts from 565, the sleep kind's own height, and not from the height fitted for
  // activity; otherwise a small difference could leave the old kind's height in place.
  EXPECT_EQ(fitted(sheet), MetricDetailPresentation::fittedHeight(measured(sheet), 565));
  EXPECT_TRUE(phone.find(QStringLiteral("sleepSection"))->isVisible());
  EXPECT_FALSE(phone.find(QStringLiteral("activitySection"))->isVisible());
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(MetricDetailSheetTest, StageBarAndMarkerAreDrawnFromThePresenter) {
  QQuickItem* sheet = load(MetricKind::Sleep, sample());
  ASSERT_TRUE(sheet);
  // The presenter gets the bar's laid-out width, so the expected stage widths hold for any phone
  // size.
  const double barWidth = phone.find(QStringLiteral("sleepStageBar"))->width();
  const MetricSleepDetail detail = MetricDetailPresentation::sleepDetailFor(sample(), barWidth);
  EXPECT_DOUBLE_EQ(phone.find(QStringLiteral("deepStage"))->width(), detail.stages[0].barWidth);
  EXPECT_DOUBLE_EQ(phone.find(QStringLiteral("coreStage"))->width(), detail.stages[1].barWidth);
  EXPECT_DOUBLE_EQ(phone.find(QStringLiteral("remStage"))->width(), detail.stages[2].barWidth);
  EXPECT_EQ(phone.find(QStringLiteral("sleepEvaluation"))->property("bodyText").toString(), detail.evaluation);

  // The same sheet is switched over instead of loading a new scene, so the stress section must
  // also draw correctly after a change of kind.
  sheet->setProperty("kind", int(MetricKind::Stress));
  relayout();
  QQuickItem* scale = phone.find(QStringLiteral("stressScale"));
  QQuickItem* marker = phone.find(QStringLiteral("stressMarker"));
  ASSERT_TRUE(scale && marker);
  EXPECT_TRUE(marker->isVisible());
  // The ring straddles the circle's edge: its box starts 1.75 before the circle's.
  EXPECT_DOUBLE_EQ(marker->x() + 1.75, MetricDetailPresentation::stressMarkerX(sample(), scale->width()));

  VitalSnapshot noReading = sample();
  // An HRV of 1 counts as no reading although the score is still 60: the marker hides, the bands
  // fade to 0.3 and the headline asks for the watch.
  noReading.hrvMilliseconds = 1;
  context()->setContextProperty(QStringLiteral("sample"), QVariant::fromValue(noReading));
  relayout();
  EXPECT_FALSE(marker->isVisible());
  EXPECT_DOUBLE_EQ(phone.find(QStringLiteral("stressBands"))->opacity(), 0.3);
  EXPECT_EQ(phone.find(QStringLiteral("detailHeadline"))->property("text").toString(),
            QStringLiteral("等待佩戴手表测算"));
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(MetricDetailSheetTest, DoneAsksToCloseAndThePartnerNameIsPlainText) {
  QQuickItem* sheet = load(MetricKind::Activity, sample());
  ASSERT_TRUE(sheet);
  QQuickItem* name = phone.find(QStringLiteral("detailName"));
  EXPECT_EQ(name->property("text").toString(), QStringLiteral("<b>x</b>"));
  EXPECT_EQ(name->property("textFormat").toInt(), 0);  // Text.PlainText
  EXPECT_EQ(phone.find(QStringLiteral("detailTitle"))->property("text").toString(),
            QStringLiteral("今日心率与步数活力"));
  phone.click(phone.find(QStringLiteral("detailDoneButton")));
  EXPECT_EQ(phone.root()->property("doneCount").toInt(), 1);
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

// The sizes go both ways: the host takes its height from the sheet's fitted height, and the sheet
// fills the host. This works because the fitted height comes from the measured content and not
// from the sheet's own height. `contentScroll` hands the inner scroller to the host, and a
// dismissal is written back to the root's `open`, which the test reads.
const char* kHostedScene = R"QML(
import QtQuick
import Duovella
Item {
    property bool open: true
    BottomSheet {
        objectName: "host"
        open: parent.open
        sheetHeight: detail.fittedSheetHeight
        contentScroll: detail.contentScroll
        onDismissed: parent.open = false
        MetricDetailSheet {
            id: detail
            objectName: "sheet"
            width: parent.width
            height: parent.height
            kind: sampleKind
            snapshot: sample
        }
    }
})QML";

TEST_F(MetricDetailSheetTest, ContentPulledDownFromItsTopDragsTheHostingSheet) {
  context()->setContextProperty(QStringLiteral("sampleKind"), int(MetricKind::Activity));
  context()->setContextProperty(QStringLiteral("sample"), QVariant::fromValue(sample()));
  ASSERT_TRUE(phone.load(QString::fromUtf8(kHostedScene)));
  // Lets the opening slide finish, because the panel's resting position is measured below.
  phone.advance(0.5);
  QQuickItem* sheet = phone.find(QStringLiteral("sheet"));
  EXPECT_EQ(sheet->property("contentScroll").value<QQuickItem*>(), phone.find(QStringLiteral("detailScroll")));
  // The activity section fits its sheet, and still follows a pull.
  const QRectF panel = phone.sceneRect(phone.find(QStringLiteral("sheetPanel")));
  const double top = panel.top();
  // Guards the geometry: the panel must rest well below the top of the screen for the distances
  // below to make sense.
  ASSERT_GT(top, 100);
  // 90 below the panel's top edge, so the pull begins inside the sheet and not at its very edge.
  const QPointF start(200, top + 90);
  // A pull of 50 is too short to dismiss: after half a second the panel must be back at exactly
  // its old top and still open.
  phone.drag(start, start + QPointF(0, 50));
  phone.advance(0.5);
  EXPECT_TRUE(phone.root()->property("open").toBool());
  EXPECT_DOUBLE_EQ(phone.sceneRect(phone.find(QStringLiteral("sheetPanel"))).top(), top);

  // The long pull is 320, but its end is capped at y = 845 to stay on the screen; the cap takes
  // effect when the panel's top is below 435.
  phone.drag(start, QPointF(200, std::min(845.0, start.y() + 320)));
  // `open` must turn false on release, before any time passes; the host itself is hidden once the
  // closing slide has had its half second.
  EXPECT_FALSE(phone.root()->property("open").toBool());
  phone.advance(0.5);
  EXPECT_FALSE(phone.find(QStringLiteral("host"))->isVisible());
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(MetricDetailSheetTest, TextsAreSetInTheRoundedFaceOfTheirWeight) {
  struct Case {
    MetricKind::Kind kind;
    const char* name;
    QFont::Weight weight;
  };
  const Case cases[] = {
      {MetricKind::Stress, "detailTitle", QFont::DemiBold},    {MetricKind::Stress, "detailName", QFont::ExtraBold},
      {MetricKind::Stress, "detailSyncText", QFont::DemiBold}, {MetricKind::Stress, "detailHeadline", QFont::ExtraBold},
      {MetricKind::Stress, "detailSubText", QFont::Medium},    {MetricKind::Stress, "pillTitle", QFont::Bold},
      {MetricKind::Stress, "pillValue", QFont::ExtraBold},     {MetricKind::Stress, "pillNote", QFont::Medium},
      {MetricKind::Stress, "boxTitle", QFont::Bold},           {MetricKind::Stress, "boxBody", QFont::Medium},
      {MetricKind::Sleep, "stageTitle", QFont::Bold},          {MetricKind::Sleep, "stageHours", QFont::ExtraBold},
      {MetricKind::Sleep, "stageSubLine", QFont::Medium},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a phone of its own, so its kind is in place when the scene loads and no state
    // carries over from the case before.
    ScreenPhone own;
    own.engine().rootContext()->setContextProperty(QStringLiteral("sampleKind"), int(c.kind));
    own.engine().rootContext()->setContextProperty(QStringLiteral("sample"), QVariant::fromValue(sample()));
    ASSERT_TRUE(own.load(QString::fromUtf8(kScene)));
    EXPECT_TRUE(testing::isSetInRoundedFace(own.find(QString::fromLatin1(c.name)), c.weight));
  }
  // The section headings, the band words and "完成".
  QQuickItem* sheet = load(MetricKind::Stress, sample());
  ASSERT_TRUE(sheet);
  // These texts are found by what they display instead of by an object name, so a change of
  // wording breaks the lookup here.
  for (const auto& [text, weight] : {std::pair{"四档身心状态刻度尺", QFont::Bold},
                                     std::pair{"0~32 松弛", QFont::DemiBold}, std::pair{"完成", QFont::Bold}}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(testing::isSetInRoundedFace(phone.findText(QString::fromUtf8(text)), weight));
  }
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

}  // namespace
}  // namespace duovella
