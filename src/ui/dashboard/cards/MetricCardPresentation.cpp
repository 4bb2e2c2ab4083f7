/*
 * Turns one VitalSnapshot into ready-to-show header and card values, so QML only places and draws
 * them. The static functions work from their arguments alone; the invokable ones forward to them,
 * and the header adds the current time from the clock. A card starts from the defaults of
 * MetricCardContent and one branch per kind overrides what differs. Where a reading is missing,
 * the stress and sleep cards use placeholder words in a smaller size and a short fixed progress.
 * Progress is turned into a width separately, once the capsule's width is known.
 */
#include "ui/dashboard/cards/MetricCardPresentation.h"

#include <QQmlEngine>
#include <algorithm>

#include "model/MascotAvatarStyle.h"
#include "model/PartnerText.h"
#include "model/StressMood.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "ui/dashboard/MetricText.h"
#include "ui/kit/QtColor.h"
#include "ui/shell/UiContext.h"

namespace duovella {

// The clock is borrowed, not owned, so it must outlive this object; null is allowed.
MetricCardPresentation::MetricCardPresentation(const Clock* clock, QObject* parent) : QObject(parent), clock_(clock) {}

// QML calls this to make the singleton. The object has no parent because the engine takes
// ownership of it.
MetricCardPresentation* MetricCardPresentation::create(QQmlEngine* engine, QJSEngine*) {
  return new MetricCardPresentation(UiContext::of(*engine)->platform().clock);
}

QList<MetricKind::Kind> MetricCardPresentation::cardKinds() { return MetricKind::all(); }

MetricHeaderContent MetricCardPresentation::headerFor(const VitalSnapshot& snapshot, bool isMe, Instant now) {
  MetricHeaderContent header;
  header.title =
      isMe ? QStringLiteral("我的此刻看板")
           : PartnerText::isolated(MetricText::partnerName(snapshot.displayName)) + QStringLiteral(" 的此刻看板");
  header.syncText = snapshot.relativeSyncText(now);
  header.avatarStyle = MascotStyles::styleOf(snapshot.avatarEmoji);
  // The mood follows the score alone, without asking whether a reading is there.
  header.mood = MascotStyles::moodOf(snapshot.stressScore);
  return header;
}

QColor MetricCardPresentation::batteryTint(const VitalSnapshot& snapshot, const QColor& themeTint) {
  // 20% unplugged is already low, 21% is not; while charging, even 5% keeps the theme's tint.
  if (snapshot.batteryPercent > 20 || snapshot.isCharging) return themeTint;
  return toQColor(kLowBatteryTint);
}

QString MetricCardPresentation::stressBadge(const VitalSnapshot& snapshot) {
  // Checked before the bands, so a score without a measurement behind it never shows a mood face.
  if (!MetricText::hasStressReading(snapshot)) return QStringLiteral("待测");
  switch (StressMood::from(snapshot.stressScore).value()) {
    case StressMood::Value::relaxed:
      return QStringLiteral("( ˶ˆ꒳ˆ˵ )");
    case StressMood::Value::calm:
      return QStringLiteral("( ˘ω˘ )♡");
    case StressMood::Value::busy:
      return QStringLiteral("( •̀ ω •́ )✧");
    case StressMood::Value::needsHug:
      return QStringLiteral("( ´•̥×•̥` )");
  }
  return {};
}

QString MetricCardPresentation::sleepBadge(const VitalSnapshot& snapshot) {
  // The longer threshold must come first: 7 h gives "好眠", 6.9 h "偏少", and 0.05 h or less "待同步".
  if (snapshot.sleepHours >= 7) return QStringLiteral("好眠");
  if (MetricText::hasSleep(snapshot)) return QStringLiteral("偏少");
  return QStringLiteral("待同步");
}

MetricCardContent MetricCardPresentation::cardFor(const VitalSnapshot& snapshot, MetricKind::Kind kind,
                                                  const QColor& themeTint) {
  MetricCardContent card;
  card.kind = kind;
  card.tint = themeTint;
  if (kind == MetricKind::Stress) {
    const bool hasReading = MetricText::hasStressReading(snapshot);
    card.title = QStringLiteral("压力指数");
    card.symbol = QStringLiteral("sparkles");
    card.badge = stressBadge(snapshot);
    card.valueSpacing = 6;
    if (hasReading) {
      card.value = QString::number(snapshot.stressScore);
      card.valueSize = 34;
      card.unit = MetricText::stressBandWord(snapshot.stressScore);
      card.unitTinted = true;
    } else {
      card.value = QStringLiteral("暂无记录");
      card.valueSize = 27;
    }
    // A score of 45 gives 0.45. The placeholder 0.12 lies above kMinimumFraction, so it is drawn
    // as a short stub of its own length.
    card.progress = hasReading ? double(snapshot.stressScore) / 100 : 0.12;
    card.opensDetail = true;
  } else if (kind == MetricKind::Sleep) {
    const bool known = MetricText::hasSleep(snapshot);
    card.title = QStringLiteral("昨晚睡眠");
    card.symbol = QStringLiteral("moon.stars.fill");
    card.badge = sleepBadge(snapshot);
    card.badgeCapsule = true;
    card.value = snapshot.formattedSleepDuration();
    card.valueSize = known ? 30 : 27;
    // 8.5 h fills the capsule: 6.8 h gives 0.8, and longer nights stay at 1.
    card.progress = known ? std::min(snapshot.sleepHours / 8.5, 1.0) : 0.12;
    card.opensDetail = true;
  } else if (kind == MetricKind::Activity) {
    // The heart rate, when there is one, takes over title, symbol and value; badge and progress
    // stay with the steps either way, so 6000 of 8000 steps show "75%" beside a BPM value.
    const bool hasHeartRate = snapshot.heartRateBPM >= 1;
    card.title = hasHeartRate ? QStringLiteral("心率与步数") : QStringLiteral("今日步数");
    card.symbol = hasHeartRate ? QStringLiteral("heart.fill") : QStringLiteral("figure.walk");
    card.badge = QString::number(MetricText::stepPercent(snapshot.todaySteps, snapshot.stepGoal)) + QLatin1Char('%');
    if (hasHeartRate) {
      card.value = QString::number(snapshot.heartRateBPM);
      card.valueSize = 32;
      card.unit = QStringLiteral("BPM");
    } else {
      card.value = MetricText::formattedSteps(snapshot.todaySteps);
      card.valueSize = 29;
      card.unit = QStringLiteral("步");
    }
    card.progress = MetricText::stepShare(snapshot.todaySteps, snapshot.stepGoal);
    card.opensDetail = true;
  } else if (kind == MetricKind::Battery) {
    // This card leaves opensDetail at false, as the battery has no sheet to open.
    card.title = QStringLiteral("手机电量");
    card.symbol = snapshot.isCharging ? QStringLiteral("bolt.batteryblock.fill") : QStringLiteral("iphone");
    card.badge = snapshot.isCharging ? QStringLiteral("充电中") : QStringLiteral("在线");
    card.badgeCapsule = true;
    card.value = QString::number(snapshot.batteryPercent) + QLatin1Char('%');
    card.valueSize = 34;
    card.showsBolt = snapshot.isCharging;
    card.progress = double(snapshot.batteryPercent) / 100;
    card.tint = batteryTint(snapshot, themeTint);
  }
  return card;
}

double MetricCardPresentation::progressFillWidth(double progress, double width) {
  // NaN reads as the smallest stub.
  const double fraction = progress > kMinimumFraction ? std::min(progress, 1.0) : kMinimumFraction;
  // Half of a 200-point capsule is 100. A progress of 0.02 in a 100-point capsule is raised to
  // 0.08, which is 8 points, and then to the 10-point minimum. A negative width counts as 0.
  return std::max(fraction * std::max(width, 0.0), kMinimumFillWidth);
}

MetricHeaderContent MetricCardPresentation::header(const VitalSnapshot& snapshot, bool isMe) const {
  // The time is read at each call, so the age text moves on only when QML asks again. Without a
  // clock a default Instant stands in.
  return headerFor(snapshot, isMe, clock_ ? clock_->now() : Instant());
}

MetricCardContent MetricCardPresentation::card(const VitalSnapshot& snapshot, MetricKind::Kind kind,
                                               const QColor& themeTint) const {
  return cardFor(snapshot, kind, themeTint);
}

}  // namespace duovella
