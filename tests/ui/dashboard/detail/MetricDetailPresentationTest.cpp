// The metric detail sheet's rules: kinds, headline and sub texts, the stress marker, the sleep
// stage fractions, percents and bar widths, the activity numbers and the sheet's fitted height.

#include <gtest/gtest.h>

#include <QLocale>

#include "ui/dashboard/MetricTestLocale.h"
#include "ui/dashboard/detail/MetricDetailPresentation.h"

namespace duovella {
namespace {

using Kind = BentoMetricKind;

// Sleep hours, heart rate and steps are left unset here; tests that depend on them fill them in.
VitalSnapshot sample() {
  VitalSnapshot s;
  s.displayName = QStringLiteral("Neva");
  s.avatarEmoji = QStringLiteral("bunny");
  s.stressScore = 60;
  s.hrvMilliseconds = 41.5;
  s.stepGoal = 8000;
  return s;
}

using MetricDetailPresentationTest = testing::EnglishLocaleTest;

TEST_F(MetricDetailPresentationTest, KindsComeOnlyFromTheirExactRawValues) {
  EXPECT_EQ(Kind::fromRawValue(QStringLiteral("stress")), Kind::stress);
  EXPECT_EQ(Kind::fromRawValue(QStringLiteral("sleep")), Kind::sleep);
  EXPECT_EQ(Kind::fromRawValue(QStringLiteral("activity")), Kind::activity);
  // Matching is exact: an empty string, another case and a leading space are refused, and so is
  // "battery", which has a card in the grid but no detail kind.
  for (const char* raw : {"", "Sleep", "battery", " stress"}) EXPECT_FALSE(Kind::fromRawValue(raw)) << raw;
  // The enumerator is wrapped in the class to reach its methods. The sheet tests use these same
  // three heights as the starting point for fitting.
  EXPECT_EQ(Kind(Kind::stress).initialSheetHeight(), 640);
  EXPECT_EQ(Kind(Kind::sleep).initialSheetHeight(), 565);
  EXPECT_EQ(Kind(Kind::activity).initialSheetHeight(), 470);
  EXPECT_EQ(Kind(Kind::sleep).navigationTitle(), QStringLiteral("昨晚睡眠结构解读"));
}

TEST_F(MetricDetailPresentationTest, StressHeadlineAndTheOwnAndPartnerSentencesFollowTheBands) {
  struct Case {
    double hrv;
    qint64 score;
    const char* headline;
    const char* own;
    const char* partner;
  };
  // In the first row an HRV of 1 counts as no reading, so the score of 60 is not shown and both
  // readers get the same sentence. The other rows sit on the two sides of a band edge: 32 and 33,
  // then 75 and 76.
  const Case cases[] = {
      {1, 60, "等待佩戴手表测算", "佩戴 Apple Watch 后将根据 HRV 自动评估身心状态",
       "佩戴 Apple Watch 后将根据 HRV 自动评估身心状态"},
      {40, 32, "32 分 · 松弛", "身心很舒展，是适合想念与发呆的好状态", "TA 现在很放松，适合分享今天的小开心"},
      {40, 33, "33 分 · 平稳", "呼吸平稳柔和，今天也在好好生活呀", "TA 状态稳稳的，正在安静度过今天"},
      {40, 75, "75 分 · 忙碌", "稍微有点紧绷，记得喝口温水伸个懒腰", "TA 可能正在忙，发个温柔表情包鼓励一下吧"},
      {40, 76, "76 分 · 求抱抱", "身体有点累啦，快放下手机充会儿电吧", "TA 现在压力偏高，快给 TA 送个抱抱吧"},
  };
  for (const Case& c : cases) {
    VitalSnapshot s = sample();
    s.hrvMilliseconds = c.hrv;
    s.stressScore = c.score;
    SCOPED_TRACE(c.score);
    EXPECT_EQ(MetricDetailPresentation::headlineValueText(Kind::stress, s), QString::fromUtf8(c.headline));
    EXPECT_EQ(MetricDetailPresentation::headlineSubText(Kind::stress, s, false), QString::fromUtf8(c.own));
    EXPECT_EQ(MetricDetailPresentation::headlineSubText(Kind::stress, s, true), QString::fromUtf8(c.partner));
  }
}

TEST_F(MetricDetailPresentationTest, StressScaleLabelsEachMoodBandWithItsScoresAndWord) {
  const QStringList labels = MetricDetailPresentation::stressBandLabels();
  EXPECT_EQ(labels, (QStringList{QStringLiteral("0~32 松弛"), QStringLiteral("33~55 平稳"),
                                 QStringLiteral("56~75 忙碌"), QStringLiteral("76+ 求抱抱")}));
  // One colour per band, or the scale and its words would not line up.
  EXPECT_EQ(MetricDetailPresentation::stressBandCount(), labels.size());
}

TEST_F(MetricDetailPresentationTest, StressPillsWaitForReadings) {
  // The two pills are independent. First HRV has a reading, with 41.5 rounded to 42, while the
  // resting rate of 0 shows as waiting; then the roles are swapped. The scale's opacity follows
  // HRV alone, since it fades in the second half although a resting rate is there.
  VitalSnapshot s = sample();
  s.hrvMilliseconds = 41.5;
  s.restingHeartRateBPM = 0;
  MetricStressDetail detail = MetricDetailPresentation::stressDetailFor(s, 300);
  EXPECT_TRUE(detail.hasReading);
  EXPECT_EQ(detail.scaleOpacity, 1);
  EXPECT_EQ(detail.hrvValue, QStringLiteral("42 ms"));
  EXPECT_EQ(detail.restingValue, QStringLiteral("待测"));
  s.hrvMilliseconds = 1;
  s.restingHeartRateBPM = 58;
  detail = MetricDetailPresentation::stressDetailFor(s, 300);
  EXPECT_FALSE(detail.hasReading);
  EXPECT_EQ(detail.scaleOpacity, 0.3);
  EXPECT_EQ(detail.hrvValue, QStringLiteral("待测"));
  EXPECT_EQ(detail.restingValue, QStringLiteral("58 BPM"));
}

TEST_F(MetricDetailPresentationTest, MarkerCentresOnTheScoreAndStaysOnTheScale) {
  struct Case {
    double width;
    qint64 score;
    double x;
  };
  // The expected x is width x score / 100 - 9, held between 0 and width - 18, which fits a marker
  // 18 wide. A score of 96 on 300 gives 288 - 9 = 279; 100 would give 291 and is held at 282; 0
  // would give -9 and is held at 0. On a width of 10 the marker does not fit at all, and x stays 0
  // instead of going negative.
  const Case cases[] = {{300, 96, 279}, {300, 5, 6}, {20, 50, 1}, {300, 100, 282}, {10, 50, 0}, {300, 0, 0}};
  for (const Case& c : cases) {
    VitalSnapshot s = sample();
    s.stressScore = c.score;
    EXPECT_DOUBLE_EQ(MetricDetailPresentation::stressMarkerX(s, c.width), c.x) << c.width << " " << c.score;
  }
}

TEST_F(MetricDetailPresentationTest, SleepFractionsPercentsAndStageWidths) {
  struct Case {
    double total, deep, core, rem;
    double fDeep, fCore, fRem;
    qint64 pDeep, pCore, pRem;
  };
  // In the first row the stages add up to the total of 7.4, so 1.5 / 7.4 = 0.203 shows as 20
  // percent. In the second they add up to 7, more than the total of 6, so 2 / 7 = 0.286 shows as
  // 29. In the third, 33.6, 33.6 and 32.8 would round to 34, 34 and 33; REM drops to 32 to keep
  // the sum at 100. The last row adds up to less than its total, so 4 / 8 stays 50 and the
  // percents need not reach 100.
  const Case cases[] = {
      {7.4, 1.5, 4.2, 1.7, 1.5 / 7.4, 4.2 / 7.4, 1.7 / 7.4, 20, 57, 23},
      // Stages larger than the total divide by their own sum.
      {6.0, 2, 4, 1, 2.0 / 7, 4.0 / 7, 1.0 / 7, 29, 57, 14},
      // Rounding up on every stage would make 101: the last stage gives way.
      {10, 3.36, 3.36, 3.28, 0.336, 0.336, 0.328, 34, 34, 32},
      // Negative stages count as nothing.
      {8, -1, 4, 0, 0, 0.5, 0, 0, 50, 0},
  };
  for (const Case& c : cases) {
    VitalSnapshot s = sample();
    s.sleepHours = c.total;
    s.deepSleepHours = c.deep;
    s.coreSleepHours = c.core;
    s.remSleepHours = c.rem;
    const MetricSleepDetail detail = MetricDetailPresentation::sleepDetailFor(s, 300);
    SCOPED_TRACE(c.total);
    EXPECT_TRUE(detail.present);
    EXPECT_DOUBLE_EQ(detail.barOpacity, 1);
    EXPECT_NEAR(detail.deepFraction, c.fDeep, 1e-9);
    EXPECT_NEAR(detail.coreFraction, c.fCore, 1e-9);
    EXPECT_NEAR(detail.remFraction, c.fRem, 1e-9);
    EXPECT_EQ(detail.deepPercent, c.pDeep);
    EXPECT_EQ(detail.corePercent, c.pCore);
    EXPECT_EQ(detail.remPercent, c.pRem);
    // The three capsules and their two gaps fill the bar, each at least 10 wide.
    EXPECT_NEAR(detail.stages[0].barWidth + detail.stages[1].barWidth + detail.stages[2].barWidth + 12, 300, 1e-9);
    EXPECT_GE(detail.stages[0].barWidth, 10);
    EXPECT_GE(detail.stages[2].barWidth, 10);
  }
  // The first row's numbers again, this time for the texts and the exact width of one stage.
  VitalSnapshot s = sample();
  s.sleepHours = 7.4;
  s.deepSleepHours = 1.5;
  s.coreSleepHours = 4.2;
  s.remSleepHours = 1.7;
  const MetricSleepDetail detail = MetricDetailPresentation::sleepDetailFor(s, 300);
  EXPECT_EQ(detail.stages[0].hours, QStringLiteral("1.5h"));
  EXPECT_EQ(detail.stages[0].subLine, QStringLiteral("占 20% · 体力深度恢复"));
  EXPECT_EQ(detail.stages[2].subLine, QStringLiteral("占 23% · 做梦与记忆整理"));
  // Of the 300, two gaps of 6 and three minimum widths of 10 leave 258 to share by fraction, so
  // deep sleep gets about 52.3 + 10 = 62.3. With fractions that add up to less than 1 this formula
  // alone would leave the bar short: the row with 0, 0.5 and 0 would give 10 + 139 + 10. The sum
  // check in the loop still wants a full bar there.
  EXPECT_NEAR(detail.stages[0].barWidth, 1.5 / 7.4 * 258 + 10, 1e-9);
}

TEST_F(MetricDetailPresentationTest, StageHoursAndDistanceRoundAsCDoesInAnyLocale) {
  // What C's printf("%.1f") prints: exact binary ties go to the even digit, other values by the
  // binary value's side of the tie.
  const std::pair<double, const char*> hours[] = {
      {1.25, "1.2h"}, {0.25, "0.2h"}, {2.75, "2.8h"}, {0.15, "0.1h"},
      {0.45, "0.5h"}, {2.65, "2.6h"}, {7.45, "7.5h"}, {3, "3.0h"},
  };
  // German writes a decimal comma, so a text built with the default locale would read "1,2h" and
  // fail on the second pass.
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
    QLocale::setDefault(locale);
    for (const auto& [value, expected] : hours) {
      VitalSnapshot s = sample();
      // Two stages of 7.45 exceed this total of 8, and the text must still show each stage's own
      // hours, not a share scaled to fit.
      s.sleepHours = 8;
      s.deepSleepHours = value;
      s.coreSleepHours = value;
      SCOPED_TRACE(value);
      const MetricSleepDetail detail = MetricDetailPresentation::sleepDetailFor(s, 300);
      EXPECT_EQ(detail.stages[0].hours, QString::fromUtf8(expected));
      EXPECT_EQ(detail.stages[1].hours, QString::fromUtf8(expected));
    }
    VitalSnapshot s = sample();
    s.todaySteps = 6420;
    // The distances in these tests agree with about 0.72 m a step: 6420 steps make 4622 m, shown
    // as 4.62, and 7 steps make 5.04 m, which rounds up to 0.01.
    EXPECT_EQ(MetricDetailPresentation::activityDetailFor(s).distanceValue, QStringLiteral("4.62 km"));
    s.todaySteps = 7;
    EXPECT_EQ(MetricDetailPresentation::activityDetailFor(s).distanceValue, QStringLiteral("0.01 km"));
  }
}

TEST_F(MetricDetailPresentationTest, NoSleepDataShowsTheDefaultSplitFaded) {
  VitalSnapshot s = sample();
  // A total of 0.05 hours counts as no sleep, and the hour of deep sleep set next is then ignored
  // as well: the split is the default one and the hours read "--".
  s.sleepHours = 0.05;
  s.deepSleepHours = 1;
  const MetricSleepDetail detail = MetricDetailPresentation::sleepDetailFor(s, 100);
  EXPECT_FALSE(detail.present);
  EXPECT_DOUBLE_EQ(detail.barOpacity, 0.25);
  EXPECT_DOUBLE_EQ(detail.deepFraction, 0.25);
  EXPECT_DOUBLE_EQ(detail.coreFraction, 0.5);
  EXPECT_EQ(detail.deepPercent + detail.corePercent + detail.remPercent, 0);
  EXPECT_EQ(detail.stages[1].hours, QStringLiteral("--"));
  EXPECT_EQ(detail.stages[1].subLine, QStringLiteral("安稳基础睡眠"));
  // Width 100 less 12 for the gaps and 30 for the minimum widths leaves 58 to share, so the core
  // half gets 29 + 10 = 39.
  EXPECT_DOUBLE_EQ(detail.stages[1].barWidth, 0.5 * 58 + 10);
  // At width 20 the share would be 20 - 42 = -22; it counts as nothing and the stage keeps its
  // minimum of 10.
  EXPECT_EQ(MetricDetailPresentation::sleepDetailFor(s, 20).stages[0].barWidth, 10);
  EXPECT_EQ(MetricDetailPresentation::headlineValueText(Kind::sleep, s), QStringLiteral("昨晚暂无睡眠记录"));
  EXPECT_TRUE(detail.evaluation.startsWith(QStringLiteral("只要晚上戴着 Apple Watch 睡觉")));
}

TEST_F(MetricDetailPresentationTest, SleepSubTextAndEvaluationThresholds) {
  struct Case {
    double hours;
    qint64 deepRatio;
    const char* sub;
    const char* evaluation;
  };
  // The sub text changes between 7.19 and 7.3 hours. The evaluation has its own limits: 7.5 hours
  // with 16 percent deep sleep is praised, but 15 percent, or 7.3 hours with 20, is called steady.
  // A short night of 6.4 hours is judged on its length even with 30 percent deep sleep.
  const Case cases[] = {
      {7.3, 20, "睡眠充足，今天精神元气在线 ✨",
       "昨晚睡眠整体平稳（深睡占 20%），正常成年人深睡占比通常在 15%~25% 之间。"},
      {7.19, 20, "睡眠略少于推荐 7.5 小时，今晚早点休息哦",
       "昨晚睡眠整体平稳（深睡占 20%），正常成年人深睡占比通常在 15%~25% 之间。"},
      {7.5, 16, "睡眠充足，今天精神元气在线 ✨", "昨晚总时长和深睡比例（16%）都很理想！大脑和身体都充饱了电。"},
      {7.5, 15, "睡眠充足，今天精神元气在线 ✨",
       "昨晚睡眠整体平稳（深睡占 15%），正常成年人深睡占比通常在 15%~25% 之间。"},
      {6.4, 30, "睡眠略少于推荐 7.5 小时，今晚早点休息哦",
       "昨晚只睡了 6h 24m，明显偏少，今天下午可能会犯困，记得少喝太浓的冰美式、今晚早点睡。"},
      {0.05, 0, "佩戴 Apple Watch 入睡后，起床自动同步睡眠分期",
       "只要晚上戴着 Apple Watch 睡觉（开启睡眠专注模式），第二天醒来打开 App 就会自动读取深睡、核心睡眠和 REM 时长。"},
  };
  for (const Case& c : cases) {
    VitalSnapshot s = sample();
    s.sleepHours = c.hours;
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(MetricDetailPresentation::headlineSubText(Kind::sleep, s, true), QString::fromUtf8(c.sub));
    // The deep ratio is passed in separately, so the snapshot's stage hours can stay unset here.
    EXPECT_EQ(MetricDetailPresentation::sleepEvaluationCopy(s, c.deepRatio), QString::fromUtf8(c.evaluation));
  }
}

TEST_F(MetricDetailPresentationTest, ActivityHeartRateNotesDistanceAndEnergy) {
  struct Case {
    qint64 heartRate;
    qint64 steps;
    const char* headline;
    const char* heartValue;
    const char* heartNote;
    const char* distance;
    const char* energy;
    const char* energyNote;
  };
  // A heart rate of 0 means no watch, and the headline then leaves the BPM out. The rows with 64
  // and 65 sit on the two sides of the resting limit. 400 and 401 steps give the same 14 kcal but
  // different notes, so that switch depends on the steps and not on the energy.
  const Case cases[] = {
      {0, 400, "今日 400 步", "未佩戴手表", "仅手机计步模式在线", "0.29 km", "14 千卡 (kcal)",
       "今天主要在安静休息，起来走两步伸个懒腰吧"},
      {64, 401, "64 BPM · 401 步", "64 BPM", "心率很安静，正处于放松休息态", "0.29 km", "14 千卡 (kcal)",
       "🍓 大约相当于消化掉了 1 颗甜草莓的热量"},
      {65, 834, "65 BPM · 834 步", "65 BPM", "日常轻度活动，心跳平稳正常", "0.60 km", "30 千卡 (kcal)",
       "🍓 大约相当于消化掉了 2 颗甜草莓的热量"},
      {90, 6420, "90 BPM · 6,420 步", "90 BPM", "心率偏活跃，可能正在走路或忙碌", "4.62 km", "231 千卡 (kcal)",
       "🍓 大约相当于消化掉了 15 颗甜草莓的热量"},
  };
  for (const Case& c : cases) {
    VitalSnapshot s = sample();
    s.heartRateBPM = c.heartRate;
    s.todaySteps = c.steps;
    const MetricActivityDetail detail = MetricDetailPresentation::activityDetailFor(s);
    SCOPED_TRACE(c.steps);
    EXPECT_EQ(MetricDetailPresentation::headlineValueText(Kind::activity, s), QString::fromUtf8(c.headline));
    EXPECT_TRUE(MetricDetailPresentation::headlineSubText(Kind::activity, s, false).isEmpty());
    EXPECT_EQ(detail.heartValue, QString::fromUtf8(c.heartValue));
    EXPECT_EQ(detail.heartNote, QString::fromUtf8(c.heartNote));
    EXPECT_EQ(detail.distanceValue, QString::fromUtf8(c.distance));
    // The grouping comes from the default locale, which must be an English one here for the
    // literal "6,420" in the headline to match.
    EXPECT_EQ(detail.distanceNote, QStringLiteral("今日累计 ") + QLocale().toString(c.steps) + QStringLiteral(" 步"));
    EXPECT_EQ(detail.energyValue, QString::fromUtf8(c.energy));
    EXPECT_EQ(detail.energyNote, QString::fromUtf8(c.energyNote));
  }
}

TEST_F(MetricDetailPresentationTest, HeaderNamesThePartnerSanitisedAndTheOwnAsMe) {
  VitalSnapshot s = sample();
  // A name of spaces counts as missing and falls back to "TA". Markup is passed on unchanged,
  // which leaves it to the view to show it as plain text, and the own header ignores the name.
  s.displayName = QStringLiteral("  ");
  EXPECT_EQ(MetricDetailPresentation::headerFor(Kind::stress, s, true, Instant()).name, QStringLiteral("TA"));
  s.displayName = QStringLiteral("<b>x</b>");
  EXPECT_EQ(MetricDetailPresentation::headerFor(Kind::stress, s, true, Instant()).name, QStringLiteral("<b>x</b>"));
  EXPECT_EQ(MetricDetailPresentation::headerFor(Kind::stress, s, false, Instant()).name, QStringLiteral("我"));
}

TEST_F(MetricDetailPresentationTest, SheetFitsItsContentWithinBoundsAndIgnoresSmallChanges) {
  struct Case {
    double content;
    double current;
    double fitted;
  };
  // The target is the content plus 82, rounded up and held between 400 and 760; it replaces the
  // current height when they differ by more than 2. Content 500 gives 582, so 580, 583 and 584
  // stay, while 585 is 3 away and becomes 582. Content 500.2 gives 582.2, rounded up to 583, and
  // 300 gives 382, raised to 400.
  const Case cases[] = {
      {300, 640, 400}, {700, 640, 760}, {318, 640, 400}, {318.5, 400, 400}, {500, 580, 580},
      {500, 583, 583}, {500, 584, 584}, {500, 585, 582}, {500.2, 579, 583}, {1e9, 400, 760},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(MetricDetailPresentation::fittedHeight(c.content, c.current), c.fitted)
        << c.content << " from " << c.current;
}

}  // namespace
}  // namespace duovella
