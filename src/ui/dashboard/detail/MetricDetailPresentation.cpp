/*
 * Computes what the metric detail sheet shows for one kind and one snapshot: the headline, the
 * stress scale, the sleep stage bar, the activity estimates and the sheet's height. The invokable
 * methods map the card's kind to a sheet kind or pass layout widths on to static functions, which
 * depend on their arguments alone; the header also needs the clock. Sleep is worked out in a fixed
 * order, from hours to fractions to whole percents to widths, with each step using the one before.
 * Missing readings become placeholder texts and neutral positions instead of zeros.
 */
#include "ui/dashboard/detail/MetricDetailPresentation.h"

#include <QQmlEngine>
#include <algorithm>
#include <cmath>

#include "model/MascotAvatarStyle.h"
#include "model/StressMood.h"
#include "model/TextParsing.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "ui/dashboard/MetricText.h"
#include "ui/kit/QtColor.h"
#include "ui/shell/UiContext.h"

namespace duovella {

namespace {
// Clamped to [low, high]; NaN reads as low.
double clampedFraction(double value, double low, double high) {
  // Rounding can leave the room after earlier stages a hair below zero; raising high to low keeps
  // std::min from returning that negative value.
  high = std::max(high, low);
  // Written as a negated comparison because every comparison with NaN is false, which sends NaN
  // here too.
  if (!(value > low)) return low;
  return std::min(value, high);
}

// With data the share goes in front of the description, as in "占 25% · …"; without it a percentage
// would be meaningless, so the description stands alone.
QString stageSubLine(bool present, qint64 percent, const QString& description) {
  if (!present) return description;
  return QStringLiteral("占 ") + QString::number(percent) + QStringLiteral("% · ") + description;
}

QString stageHours(bool present, double hours) {
  return present ? text::formatFixed(hours, 1) + QLatin1Char('h') : QStringLiteral("--");
}
}  // namespace

// The clock is borrowed and must outlive this object; null is allowed.
MetricDetailPresentation::MetricDetailPresentation(const Clock* clock, QObject* parent)
    : QObject(parent), clock_(clock) {}

// Called by QML to make the singleton, which the engine then owns.
MetricDetailPresentation* MetricDetailPresentation::create(QQmlEngine* engine, QJSEngine*) {
  return new MetricDetailPresentation(UiContext::of(*engine)->platform().clock);
}

QString MetricDetailPresentation::headlineValueText(BentoMetricKind kind, const VitalSnapshot& snapshot) {
  switch (kind.value()) {
    case BentoMetricKind::Value::stress:
      if (!MetricText::hasStressReading(snapshot)) return QStringLiteral("等待佩戴手表测算");
      return QString::number(snapshot.stressScore) + QStringLiteral(" 分 · ") +
             MetricText::stressBandWord(snapshot.stressScore);
    case BentoMetricKind::Value::sleep:
      if (MetricText::hasSleep(snapshot)) return snapshot.formattedSleepDuration();
      return QStringLiteral("昨晚暂无睡眠记录");
    case BentoMetricKind::Value::activity: {
      const QString steps = MetricText::formattedSteps(snapshot.todaySteps);
      // Without a heart rate the headline falls back to the steps alone, rather than showing 0
      // BPM.
      if (snapshot.heartRateBPM < 1) return QStringLiteral("今日 ") + steps + QStringLiteral(" 步");
      return QString::number(snapshot.heartRateBPM) + QStringLiteral(" BPM · ") + steps + QStringLiteral(" 步");
    }
  }
  return {};
}

QString MetricDetailPresentation::headlineSubText(BentoMetricKind kind, const VitalSnapshot& snapshot, bool isPartner) {
  switch (kind.value()) {
    case BentoMetricKind::Value::sleep:
      if (!MetricText::hasSleep(snapshot)) return QStringLiteral("佩戴 Apple Watch 入睡后，起床自动同步睡眠分期");
      // From 7.2 h the night counts as enough; anything shorter that is still a known sleep gets
      // the gentler reminder below. The wording is the same for both people; only the stress
      // sentences look at isPartner.
      if (snapshot.sleepHours >= 7.2) return QStringLiteral("睡眠充足，今天精神元气在线 ✨");
      return QStringLiteral("睡眠略少于推荐 7.5 小时，今晚早点休息哦");
    case BentoMetricKind::Value::stress:
      if (!MetricText::hasStressReading(snapshot))
        return QStringLiteral("佩戴 Apple Watch 后将根据 HRV 自动评估身心状态");
      switch (StressMood::from(snapshot.stressScore).value()) {
        case StressMood::Value::relaxed:
          return isPartner ? QStringLiteral("TA 现在很放松，适合分享今天的小开心")
                           : QStringLiteral("身心很舒展，是适合想念与发呆的好状态");
        case StressMood::Value::calm:
          return isPartner ? QStringLiteral("TA 状态稳稳的，正在安静度过今天")
                           : QStringLiteral("呼吸平稳柔和，今天也在好好生活呀");
        case StressMood::Value::busy:
          return isPartner ? QStringLiteral("TA 可能正在忙，发个温柔表情包鼓励一下吧")
                           : QStringLiteral("稍微有点紧绷，记得喝口温水伸个懒腰");
        case StressMood::Value::needsHug:
          return isPartner ? QStringLiteral("TA 现在压力偏高，快给 TA 送个抱抱吧")
                           : QStringLiteral("身体有点累啦，快放下手机充会儿电吧");
      }
      // Ends the stress case for a mood outside the four bands, so control cannot run on into the
      // activity case.
      return {};
    case BentoMetricKind::Value::activity:
      return {};
  }
  return {};
}

MetricDetailHeader MetricDetailPresentation::headerFor(BentoMetricKind kind, const VitalSnapshot& snapshot,
                                                       bool isPartner, Instant now) {
  // Worked out once and used for both avatar and accent, so the two always belong to the same
  // style.
  const MascotAvatarStyle style = MascotAvatarStyle::from(snapshot.avatarEmoji);
  MetricDetailHeader header;
  header.name = isPartner ? MetricText::partnerName(snapshot.displayName) : QStringLiteral("我");
  header.syncText = snapshot.relativeSyncText(now);
  header.headline = headlineValueText(kind, snapshot);
  header.subText = headlineSubText(kind, snapshot, isPartner);
  header.avatarStyle = MascotStyles::fromModel(style);
  header.mood = MascotStyles::moodOf(snapshot.stressScore);
  header.accent = toQColor(style.primaryTint());
  return header;
}

double MetricDetailPresentation::stressMarkerX(const VitalSnapshot& snapshot, double width) {
  const double share = MetricText::hasStressReading(snapshot) ? double(snapshot.stressScore) / 100 : 0.25;
  // Half the diameter comes off to turn the centre into a left edge, and both ends are limited. On
  // a 300-point scale a score of 50 gives 141, 0 gives 0 instead of -9, and 100 gives 282 instead
  // of 291. Without a reading the marker rests at a quarter, here 66. A scale narrower than the
  // marker gives 0.
  return std::min(std::max(width - kMarkerDiameter, 0.0), std::max(width * share - kMarkerDiameter / 2, 0.0));
}

MetricStressDetail MetricDetailPresentation::stressDetailFor(const VitalSnapshot& snapshot, double scaleWidth) {
  MetricStressDetail detail;
  detail.hasReading = MetricText::hasStressReading(snapshot);
  // Without a reading the scale is dimmed; the marker still gets a position, so the opacity is
  // what tells a placeholder from a score.
  detail.scaleOpacity = detail.hasReading ? 1 : 0.3;
  detail.markerX = stressMarkerX(snapshot, scaleWidth);
  detail.hrvValue = detail.hasReading
                        ? QString::number(MetricText::roundedHalfAway(snapshot.hrvMilliseconds)) + QStringLiteral(" ms")
                        : QStringLiteral("待测");
  // Judged by its own value, not by hasReading: a resting rate can be shown while the variability
  // is still missing, and the other way round.
  detail.restingValue = snapshot.restingHeartRateBPM < 1
                            ? QStringLiteral("待测")
                            : QString::number(snapshot.restingHeartRateBPM) + QStringLiteral(" BPM");
  return detail;
}

MetricSleepDetail MetricDetailPresentation::sleepDetailFor(const VitalSnapshot& snapshot, double barWidth) {
  MetricSleepDetail detail;
  detail.present = MetricText::hasSleep(snapshot);
  if (detail.present) {
    // Fractions are taken of the hours slept, so time outside the three stages stays uncounted: 2,
    // 4 and 1 h of an 8 h night give 0.25, 0.5 and 0.125. The floor of 0.1 keeps the divisor away
    // from zero.
    const double deep = snapshot.deepSleepHours;
    const double core = snapshot.coreSleepHours;
    const double rem = snapshot.remSleepHours;
    // Stages that add up to more than the total divide by their sum.
    double total = std::max({snapshot.sleepHours, deep + core + rem, 0.1});
    // An infinite stage would make the total infinite and every finite stage's share 0, so the
    // hours slept take over as the divisor.
    if (!std::isfinite(total)) total = std::max(snapshot.sleepHours, 0.1);
    // Each later stage may take only what the earlier ones left, so the fractions do not add up to
    // more than 1 even when a negative stage has lowered the sum. Negative and NaN stages count as
    // 0.
    detail.deepFraction = clampedFraction(deep / total, 0, 1);
    detail.coreFraction = clampedFraction(core / total, 0, 1 - detail.deepFraction);
    detail.remFraction = clampedFraction(rem / total, 0, 1 - detail.deepFraction - detail.coreFraction);
    // Rounding never lets the three percents add up to more than 100: later stages give way.
    detail.deepPercent = MetricText::roundedHalfAway(detail.deepFraction * 100);
    detail.corePercent =
        std::min(MetricText::roundedHalfAway(detail.coreFraction * 100), std::max<qint64>(100 - detail.deepPercent, 0));
    // With 1, 3 and 4 h of an 8 h night the exact shares are 12.5, 37.5 and 50, which round to 13,
    // 38 and 50, or 101 together; the last stage is cut to 49.
    detail.remPercent = std::min(MetricText::roundedHalfAway(detail.remFraction * 100),
                                 std::max<qint64>(100 - detail.deepPercent - detail.corePercent, 0));
    detail.barOpacity = 1;
  }
  // Two gaps of 6 and a 10-point stub per stage come off the bar before it is shared out.
  const double sum = std::max(detail.deepFraction + detail.coreFraction + detail.remFraction, 0.001);
  // Dividing by the sum makes the stages fill the bar even when they cover only part of the night.
  // A 342-point bar shares out 300: fractions of 0.125, 0.375 and 0.5 give 47.5, 122.5 and 160,
  // which with the two gaps make 342 again. A bar under 42 points leaves nothing to share, so each
  // stage keeps its 10-point stub.
  const double shared = std::max(barWidth - 12 - 30, 0.0);
  // Reads detail and the two widths by reference, so it may be called only after fractions and
  // percents are final.
  const auto stage = [&](const char* name, const QString& title, double hours, qint64 percent, double fraction,
                         const QString& description, const QColor& color) {
    return MetricSleepStage{QString::fromLatin1(name),
                            title,
                            stageHours(detail.present, hours),
                            stageSubLine(detail.present, percent, description),
                            color,
                            fraction / sum * shared + 10};
  };
  // Uses the rounded deep percent, so the sentence names the same number as the deep stage's line.
  detail.evaluation = sleepEvaluationCopy(snapshot, detail.deepPercent);
  detail.stages = {
      stage("deep", QStringLiteral("深度睡眠"), snapshot.deepSleepHours, detail.deepPercent, detail.deepFraction,
            QStringLiteral("体力深度恢复"), deepSleepColor()),
      stage("core", QStringLiteral("核心睡眠"), snapshot.coreSleepHours, detail.corePercent, detail.coreFraction,
            QStringLiteral("安稳基础睡眠"), coreSleepColor()),
      stage("rem", QStringLiteral("REM 眼动"), snapshot.remSleepHours, detail.remPercent, detail.remFraction,
            QStringLiteral("做梦与记忆整理"), remSleepColor()),
  };
  return detail;
}

QString MetricDetailPresentation::sleepEvaluationCopy(const VitalSnapshot& snapshot, qint64 deepRatio) {
  const double hours = snapshot.sleepHours;
  if (!MetricText::hasSleep(snapshot))
    return QStringLiteral(
        "只要晚上戴着 Apple Watch 睡觉（开启睡眠专注模式），第二天醒来打开 App 就会自动读取深睡、核心睡眠和 REM "
        "时长。");
  // Both conditions must hold. A night of 8 h with 12% deep sleep, or of 7 h with 20%, falls
  // through to the neutral sentence at the end. The ratio arrives as a whole percent, so 15.5 has
  // already become 16 and passes.
  if (hours >= 7.5 && deepRatio >= 16)
    return QStringLiteral("昨晚总时长和深睡比例（") + QString::number(deepRatio) +
           QStringLiteral("%）都很理想！大脑和身体都充饱了电。");
  if (hours < 6.5)
    return QStringLiteral("昨晚只睡了 ") + snapshot.formattedSleepDuration() +
           QStringLiteral("，明显偏少，今天下午可能会犯困，记得少喝太浓的冰美式、今晚早点睡。");
  return QStringLiteral("昨晚睡眠整体平稳（深睡占 ") + QString::number(deepRatio) +
         QStringLiteral("%），正常成年人深睡占比通常在 15%~25% 之间。");
}

qint64 MetricDetailPresentation::activityKcal(qint64 steps) {
  // A plain estimate from the step count: 10000 steps give 360.
  return MetricText::roundedHalfAway(double(steps) * 0.036);
}

// Integer division drops the rest: 360 kcal make 24, 44 make 2. Below 30 the answer is fixed at 1,
// so the sentence never speaks of zero strawberries.
qint64 MetricDetailPresentation::strawberries(qint64 kcal) { return kcal >= 30 ? kcal / 15 : 1; }

MetricActivityDetail MetricDetailPresentation::activityDetailFor(const VitalSnapshot& snapshot) {
  MetricActivityDetail detail;
  const qint64 heartRate = snapshot.heartRateBPM;
  if (heartRate < 1) {
    detail.heartValue = QStringLiteral("未佩戴手表");
    detail.heartNote = QStringLiteral("仅手机计步模式在线");
  } else {
    detail.heartValue = QString::number(heartRate) + QStringLiteral(" BPM");
    // Whole beats split into 1 to 64, 65 to 89, and 90 upwards.
    if (heartRate <= 64)
      detail.heartNote = QStringLiteral("心率很安静，正处于放松休息态");
    else if (heartRate < 90)
      detail.heartNote = QStringLiteral("日常轻度活动，心跳平稳正常");
    else
      detail.heartNote = QStringLiteral("心率偏活跃，可能正在走路或忙碌");
  }
  // Estimated from steps at 0.72 m each, not measured: 10000 steps give "7.20 km".
  detail.distanceValue = text::formatFixed(double(snapshot.todaySteps) * 0.00072, 2) + QStringLiteral(" km");
  detail.distanceNote =
      QStringLiteral("今日累计 ") + MetricText::formattedSteps(snapshot.todaySteps) + QStringLiteral(" 步");
  const qint64 kcal = activityKcal(snapshot.todaySteps);
  detail.energyValue = QString::number(kcal) + QStringLiteral(" 千卡 (kcal)");
  // Up to 400 steps the note suggests moving instead of naming a tiny amount. From 401 steps,
  // about 14 kcal, the strawberries appear, starting at 1.
  detail.energyNote = snapshot.todaySteps <= 400
                          ? QStringLiteral("今天主要在安静休息，起来走两步伸个懒腰吧")
                          : QStringLiteral("🍓 大约相当于消化掉了 ") + QString::number(strawberries(kcal)) +
                                QStringLiteral(" 颗甜草莓的热量");
  return detail;
}

double MetricDetailPresentation::fittedHeight(double contentHeight, double current) {
  // An unusable measurement keeps the present height; it must not reach std::clamp, which would
  // pass NaN through.
  if (!std::isfinite(contentHeight)) return current;
  // 82 points are added for what surrounds the content, then the height is limited: 500 gives 582,
  // 700 gives 760 instead of 782, and 200 gives 400.
  const double target = std::clamp(std::ceil(contentHeight + 82), kMinSheetHeight, kMaxSheetHeight);
  // Small differences are ignored so that slight changes in the measured content do not keep
  // resizing the sheet.
  return std::abs(target - current) > 2 ? target : current;
}

BentoMetricKind MetricDetailPresentation::sheetKind(MetricKind::Kind kind) {
  // The fallback gives title, height and header a valid kind even for a card that opens no sheet.
  return MetricKind::detailKind(kind).value_or(BentoMetricKind::stress);
}

QString MetricDetailPresentation::navigationTitle(MetricKind::Kind kind) const {
  return sheetKind(kind).navigationTitle();
}

double MetricDetailPresentation::initialSheetHeight(MetricKind::Kind kind) const {
  return sheetKind(kind).initialSheetHeight();
}

MetricDetailHeader MetricDetailPresentation::header(MetricKind::Kind kind, const VitalSnapshot& snapshot,
                                                    bool isPartner) const {
  // The time is taken at the call; without a clock a default Instant is used.
  return headerFor(sheetKind(kind), snapshot, isPartner, clock_ ? clock_->now() : Instant());
}

MetricStressDetail MetricDetailPresentation::stressDetail(const VitalSnapshot& snapshot, double scaleWidth) const {
  return stressDetailFor(snapshot, scaleWidth);
}

MetricSleepDetail MetricDetailPresentation::sleepDetail(const VitalSnapshot& snapshot, double barWidth) const {
  return sleepDetailFor(snapshot, barWidth);
}

MetricActivityDetail MetricDetailPresentation::activityDetail(const VitalSnapshot& snapshot) const {
  return activityDetailFor(snapshot);
}

// The same colour serves the QML property and the stage list, so a legend and the bar cannot drift
// apart.
QColor MetricDetailPresentation::deepSleepColor() { return toQColor(kDeepSleepColor); }

QColor MetricDetailPresentation::coreSleepColor() { return toQColor(kCoreSleepColor); }

QColor MetricDetailPresentation::remSleepColor() { return toQColor(kRemSleepColor); }

QStringList MetricDetailPresentation::stressBandLabels() {
  // The bounds come from the mood rule itself, scanned over the scale.
  constexpr qint64 kScaleTop = 100;
  QStringList labels;
  qint64 low = 0;
  // Runs one step past the top so that the last band, which no change of mood closes, is written
  // out too.
  for (qint64 score = 1; score <= kScaleTop + 1; ++score) {
    const bool last = score > kScaleTop;
    // Skips on while the mood stays that of the band's first score. If 33 is the first score with
    // a new mood, the label reads "0~32" and the next band starts at 33. This relies on each mood
    // covering one unbroken run of scores.
    if (!last && StressMood::from(score) == StressMood::from(low)) continue;
    const QString range = last ? QString::number(low) + QLatin1Char('+')
                               : QString::number(low) + QLatin1Char('~') + QString::number(score - 1);
    labels.append(range + QLatin1Char(' ') + MetricText::stressBandWord(low));
    low = score;
  }
  return labels;
}

QColor MetricDetailPresentation::stressBandColor(int band) const {
  // An index outside the array is pulled to the nearest end: -1 gives the first colour, 9 the
  // last.
  return toQColor(kStressBandColors[std::clamp(band, 0, stressBandCount() - 1)]);
}

}  // namespace duovella
