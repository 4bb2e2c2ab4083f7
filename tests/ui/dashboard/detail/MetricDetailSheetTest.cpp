// The metric detail sheet as loaded QML: its height follows the measured content (small changes
// ignored), its stage bar and marker come from the presenter, "完成" asks to close, and the
// partner's name is plain text.

#include <gtest/gtest.h>

#include <QQmlContext>

#include "screen_support/ScreenPhone.h"
#include "ui/dashboard/detail/MetricDetailPresentation.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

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
  QQuickItem* load(MetricKind::Kind kind, const VitalSnapshot& snapshot) {
    context()->setContextProperty(QStringLiteral("sampleKind"), int(kind));
    context()->setContextProperty(QStringLiteral("sample"), QVariant::fromValue(snapshot));
    if (!phone.load(QString::fromUtf8(kScene))) return nullptr;
    return phone.find(QStringLiteral("sheet"));
  }
  QQmlContext* context() { return phone.engine().rootContext(); }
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
  EXPECT_EQ(first, MetricDetailPresentation::fittedHeight(measured(sheet), 640));
  EXPECT_GT(first, 400);
  EXPECT_LT(first, 760);

  // Two points more content keeps the height; five more refits it.
  QQuickItem* headerCard = phone.find(QStringLiteral("detailHeaderCard"));
  ASSERT_TRUE(headerCard);
  const double headerHeight = headerCard->height();
  headerCard->setHeight(headerHeight + 2);
  relayout();
  EXPECT_EQ(fitted(sheet), first);
  headerCard->setHeight(headerHeight + 5);
  relayout();
  EXPECT_EQ(fitted(sheet), first + 5);

  // Another snapshot with other texts refits to its own content.
  VitalSnapshot calmer = sample();
  calmer.hrvMilliseconds = 0;
  context()->setContextProperty(QStringLiteral("sample"), QVariant::fromValue(calmer));
  relayout();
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
  EXPECT_EQ(fitted(sheet), MetricDetailPresentation::fittedHeight(measured(sheet), 565));
  EXPECT_TRUE(phone.find(QStringLiteral("sleepSection"))->isVisible());
  EXPECT_FALSE(phone.find(QStringLiteral("activitySection"))->isVisible());
  const QStringList left = warnings.take();
  EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

TEST_F(MetricDetailSheetTest, StageBarAndMarkerAreDrawnFromThePresenter) {
  QQuickItem* sheet = load(MetricKind::Sleep, sample());
  ASSERT_TRUE(sheet);
  const double barWidth = phone.find(QStringLiteral("sleepStageBar"))->width();
  const MetricSleepDetail detail = MetricDetailPresentation::sleepDetailFor(sample(), barWidth);
  EXPECT_DOUBLE_EQ(phone.find(QStringLiteral("deepStage"))->width(), detail.deepWidth);
  EXPECT_DOUBLE_EQ(phone.find(QStringLiteral("coreStage"))->width(), detail.coreWidth);
  EXPECT_DOUBLE_EQ(phone.find(QStringLiteral("remStage"))->width(), detail.remWidth);
  EXPECT_EQ(phone.find(QStringLiteral("sleepEvaluation"))->property("bodyText").toString(), detail.evaluation);

  sheet->setProperty("kind", int(MetricKind::Stress));
  relayout();
  QQuickItem* scale = phone.find(QStringLiteral("stressScale"));
  QQuickItem* marker = phone.find(QStringLiteral("stressMarker"));
  ASSERT_TRUE(scale && marker);
  EXPECT_TRUE(marker->isVisible());
  // The ring straddles the circle's edge: its box starts 1.75 before the circle's.
  EXPECT_DOUBLE_EQ(marker->x() + 1.75, MetricDetailPresentation::stressMarkerX(sample(), scale->width()));

  VitalSnapshot noReading = sample();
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

}  // namespace
}  // namespace duovella
