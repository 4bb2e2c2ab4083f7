// The metric cards' texts, badges, progress and tints from a snapshot, and the header row.

#include <gtest/gtest.h>

#include <QLocale>

#include "ui/dashboard/MetricTestLocale.h"
#include "ui/dashboard/cards/MetricCardPresentation.h"
#include "ui/kit/QtColor.h"
#include "ui/shell/UiContext.h"

namespace duovella {
namespace {

// Differs from the low battery pink in every channel, so a tint check can tell the two apart.
const QColor kTheme = QColor::fromRgbF(0.2f, 0.5f, 0.9f);

// Each case takes a fresh copy and overwrites only the fields it is about, so nothing carries over
// from one case to the next. Heart rate, steps, sleep and HRV are not set here; a test that
// depends on one of them has to set it.
VitalSnapshot baseSnapshot() {
  VitalSnapshot s;
  s.displayName = QStringLiteral("Neva");
  s.avatarEmoji = QStringLiteral("bunny");
  s.stressScore = 28;
  s.batteryPercent = 80;
  s.stepGoal = 8000;
  return s;
}

using MetricCardPresentationTest = testing::EnglishLocaleTest;

// The HRV reading decides whether the score is shown at all. At 0 and at exactly 1 the card
// expects the placeholder text and a fixed progress of 0.12, even with a score of 60. With an HRV
// of 40 the same 60 gives the value "60" and progress 0.60. The remaining rows sit on both sides
// of each band edge: 32 and 33, 55 and 56, 75 and 76.
TEST_F(MetricCardPresentationTest, StressBadgeValueAndBandWordAtTheBandEdges) {
  struct Case {
    double hrv;
    qint64 score;
    const char* badge;
    const char* value;
    const char* word;
    double progress;
  };
  const Case cases[] = {
      {0, 28, "待测", "暂无记录", "", 0.12},       {1, 60, "待测", "暂无记录", "", 0.12},
      {40, 32, "( ˶ˆ꒳ˆ˵ )", "32", "松弛", 0.32},  {40, 33, "( ˘ω˘ )♡", "33", "平稳", 0.33},
      {40, 55, "( ˘ω˘ )♡", "55", "平稳", 0.55},    {40, 56, "( •̀ ω •́ )✧", "56", "忙碌", 0.56},
      {40, 60, "( •̀ ω •́ )✧", "60", "忙碌", 0.60},  {40, 75, "( •̀ ω •́ )✧", "75", "忙碌", 0.75},
      {40, 76, "( ´•̥×•̥` )", "76", "求抱抱", 0.76},
  };
  for (const Case& c : cases) {
    VitalSnapshot s = baseSnapshot();
    s.hrvMilliseconds = c.hrv;
    s.stressScore = c.score;
    const MetricCardContent card = MetricCardPresentation::cardFor(s, MetricKind::Stress, kTheme);
    SCOPED_TRACE(c.score);
    EXPECT_EQ(card.title, QStringLiteral("压力指数"));
    EXPECT_EQ(card.symbol, QStringLiteral("sparkles"));
    EXPECT_EQ(card.badge, QString::fromUtf8(c.badge));
    EXPECT_FALSE(card.badgeCapsule);
    EXPECT_EQ(card.value, QString::fromUtf8(c.value));
    EXPECT_EQ(card.unit, QString::fromUtf8(c.word));
    EXPECT_EQ(card.valueSize, c.hrv > 1 ? 34 : 27);
    // Tinting is required only of rows with a reading; for the placeholder rows the second half
    // makes the check pass either way.
    EXPECT_TRUE(card.unitTinted || c.hrv <= 1);
    EXPECT_DOUBLE_EQ(card.progress, c.progress);
    EXPECT_TRUE(card.opensDetail);
    EXPECT_EQ(card.tint, kTheme);
  }
}

TEST_F(MetricCardPresentationTest, SleepBadgeValueAndProgress) {
  struct Case {
    double hours;
    const char* badge;
    const char* value;
    double size;
    double progress;
  };
  const Case cases[] = {
      {7.0, "好眠", "7h 00m", 30, 7.0 / 8.5}, {6.99, "偏少", "6h 59m", 30, 6.99 / 8.5},
      {0.05, "待同步", "暂无记录", 27, 0.12}, {0.0501, "偏少", "0h 03m", 30, 0.0501 / 8.5},
      {9.0, "好眠", "9h 00m", 30, 1.0},
  };
  for (const Case& c : cases) {
    VitalSnapshot s = baseSnapshot();
    s.sleepHours = c.hours;
    const MetricCardContent card = MetricCardPresentation::cardFor(s, MetricKind::Sleep, kTheme);
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(card.title, QStringLiteral("昨晚睡眠"));
    EXPECT_EQ(card.symbol, QStringLiteral("moon.stars.fill"));
    EXPECT_EQ(card.badge, QString::fromUtf8(c.badge));
    EXPECT_TRUE(card.badgeCapsule);
    EXPECT_EQ(card.value, QString::fromUtf8(c.value));
    EXPECT_EQ(card.valueSize, c.size);
    EXPECT_DOUBLE_EQ(card.progress, c.progress);
  }
}

// A heart rate takes over the title, symbol, value and unit, but badge and progress still come
// from the steps: with 66 BPM and 9180 of 8000 steps the share of 1.1475 is capped at 1 and reads
// "100%". The badge is rounded while progress is not, so 6420 of 8000 gives "80%" beside 0.8025. A
// goal of 0 must give 0 rather than a division by zero.
TEST_F(MetricCardPresentationTest, ActivityShowsStepsWithoutHeartRateAndTheStepShareEitherWay) {
  struct Case {
    qint64 heartRate;
    qint64 steps;
    qint64 goal;
    const char* title;
    const char* symbol;
    const char* badge;
    const char* value;
    const char* unit;
    double progress;
  };
  const Case cases[] = {
      {0, 6420, 8000, "今日步数", "figure.walk", "80%", "6,420", "步", 0.8025},
      {66, 9180, 8000, "心率与步数", "heart.fill", "100%", "66", "BPM", 1.0},
      {0, 500, 0, "今日步数", "figure.walk", "0%", "500", "步", 0.0},
      // 0.5 % rounds away from zero.
      {0, 40, 8000, "今日步数", "figure.walk", "1%", "40", "步", 0.005},
  };
  for (const Case& c : cases) {
    VitalSnapshot s = baseSnapshot();
    s.heartRateBPM = c.heartRate;
    s.todaySteps = c.steps;
    s.stepGoal = c.goal;
    const MetricCardContent card = MetricCardPresentation::cardFor(s, MetricKind::Activity, kTheme);
    SCOPED_TRACE(c.steps);
    EXPECT_EQ(card.title, QString::fromUtf8(c.title));
    EXPECT_EQ(card.symbol, QString::fromUtf8(c.symbol));
    EXPECT_EQ(card.badge, QString::fromUtf8(c.badge));
    EXPECT_EQ(card.value, QString::fromUtf8(c.value));
    EXPECT_EQ(card.unit, QString::fromUtf8(c.unit));
    EXPECT_FALSE(card.unitTinted);
    // The heart rate is set larger than a step count, 32 against 29.
    EXPECT_EQ(card.valueSize, c.heartRate >= 1 ? 32 : 29);
    EXPECT_DOUBLE_EQ(card.progress, c.progress);
  }
}

// Twenty percent itself is already pink and 21 is not. The last row repeats 18 percent with the
// charger on, which keeps the theme tint.
TEST_F(MetricCardPresentationTest, BatteryTurnsPinkAtTwentyPercentUnlessCharging) {
  const QColor pink = toQColor(MetricCardPresentation::kLowBatteryTint);
  struct Case {
    qint64 percent;
    bool charging;
    bool pink;
  };
  const Case cases[] = {{18, false, true}, {20, false, true}, {21, false, false}, {18, true, false}};
  for (const Case& c : cases) {
    VitalSnapshot s = baseSnapshot();
    s.batteryPercent = c.percent;
    s.isCharging = c.charging;
    const MetricCardContent card = MetricCardPresentation::cardFor(s, MetricKind::Battery, kTheme);
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(card.tint, c.pink ? pink : kTheme);
    EXPECT_EQ(card.title, QStringLiteral("手机电量"));
    EXPECT_EQ(card.badge, c.charging ? QStringLiteral("充电中") : QStringLiteral("在线"));
    EXPECT_EQ(card.symbol, c.charging ? QStringLiteral("bolt.batteryblock.fill") : QStringLiteral("iphone"));
    EXPECT_EQ(card.value, QString::number(c.percent) + QLatin1Char('%'));
    EXPECT_EQ(card.showsBolt, c.charging);
    EXPECT_DOUBLE_EQ(card.progress, c.percent / 100.0);
    EXPECT_FALSE(card.opensDetail);
  }
  // The loop compares tints with the constant itself and would still pass if the constant changed,
  // so the actual colour is pinned here.
  EXPECT_EQ(pink, QColor::fromRgbF(0.94f, 0.44f, 0.52f));
}

TEST_F(MetricCardPresentationTest, ProgressFillKeepsAStubOfEightPercentOrTenPoints) {
  struct Case {
    double progress;
    double width;
    double fill;
  };
  const Case cases[] = {{0.05, 200, 16}, {0.05, 100, 10}, {0.08, 200, 16}, {0.6, 200, 120},
                        {1.4, 200, 200}, {0, 0, 10},      {-0.5, 300, 24}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(MetricCardPresentation::progressFillWidth(c.progress, c.width), c.fill)
        << c.progress << " " << c.width;
}

TEST_F(MetricCardPresentationTest, HeaderNamesTheBoardAndTellsTheSyncAge) {
  VitalSnapshot s = baseSnapshot();
  s.updatedAt = Instant::fromReferenceSeconds(1000);
  // 125 seconds is two minutes and five seconds, which the header tells as whole minutes.
  const Instant now = Instant::fromReferenceSeconds(1000 + 125);
  EXPECT_EQ(MetricCardPresentation::headerFor(s, true, now).title, QStringLiteral("我的此刻看板"));
  EXPECT_EQ(MetricCardPresentation::headerFor(s, false, now).title, QStringLiteral("Neva 的此刻看板"));
  EXPECT_EQ(MetricCardPresentation::headerFor(s, false, now).syncText, QStringLiteral("2 分钟前更新"));
  EXPECT_EQ(MetricCardPresentation::headerFor(s, false, now).avatarStyle, MascotStyles::Bunny);
  EXPECT_EQ(MetricCardPresentation::headerFor(s, false, now).mood, MascotStyles::Relaxed);
  // An empty name, a blank one and the word for "me" all fall back to "TA". The last would
  // otherwise make a partner's board read almost like the viewer's own title.
  for (const char* name : {"", "  ", "我"}) {
    s.displayName = QString::fromUtf8(name);
    EXPECT_EQ(MetricCardPresentation::headerFor(s, false, now).title, QStringLiteral("TA 的此刻看板")) << name;
  }
}

}  // namespace
}  // namespace duovella
