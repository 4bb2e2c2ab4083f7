#include "services/CareNotificationService.h"

#include <QPointer>
#include <cmath>

#include "model/CoupleProfileStore.h"
#include "model/DeviceIdentityKeychain.h"
#include "model/PartnerText.h"
#include "model/SharedSnapshotStore.h"
#include "platform/Clock.h"
#include "platform/InAppNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationResponse.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "sync/SupabaseRESTBackend.h"

namespace duovella {

namespace {

constexpr double kAlertDelaySeconds = 0.5;
constexpr double kCareDelaySeconds = 0.4;
constexpr double kReceiptDelaySeconds = 0.5;

QString actionTitle(QuickCareAction action) {
  switch (action.value()) {
    case QuickCareAction::Value::hug:
      return QStringLiteral("☁️ 回个抱抱");
    case QuickCareAction::Value::water:
      return QStringLiteral("🧋 提醒喝水");
    case QuickCareAction::Value::charge:
      return QStringLiteral("⚡️ 快去充电");
    case QuickCareAction::Value::goodnight:
      return QStringLiteral("🌙 说声晚安");
  }
  return {};
}

}  // namespace

CareNotificationService::CareNotificationService(Platform& platform, QObject* parent)
    : QObject(parent), platform_(platform), replyBackendFactory_(defaultCoupleSyncBackendFactory(platform)) {
  Preferences& prefs = defaults();
  // A stored false survives; only a missing value becomes the default true.
  if (!prefs.contains(kStressAlertsEnabledKey)) prefs.setBoolean(kStressAlertsEnabledKey, true);
  if (!prefs.contains(kBatteryAlertsEnabledKey)) prefs.setBoolean(kBatteryAlertsEnabledKey, true);
  stressAlertsEnabled_ = prefs.boolean(kStressAlertsEnabledKey).value_or(false);
  batteryAlertsEnabled_ = prefs.boolean(kBatteryAlertsEnabledKey).value_or(false);

  if (NotificationCenter* center = platform_.notifications) {
    center->setDelegate(this);
    registerWatchInteractiveCategory(*center);
  }
  refreshAuthorizationStatus();
}

CareNotificationService::~CareNotificationService() {
  if (NotificationCenter* center = platform_.notifications; center && center->delegate() == this)
    center->setDelegate(nullptr);
}

Preferences& CareNotificationService::defaults() const { return *platform_.preferences; }

double CareNotificationService::nowSince1970() const { return platform_.clock->now().unixSeconds(); }

void CareNotificationService::setIsAuthorized(bool value) {
  if (isAuthorized_ == value) return;
  isAuthorized_ = value;
  Q_EMIT isAuthorizedChanged();
}

void CareNotificationService::setStressAlertsEnabled(bool value) {
  defaults().setBoolean(kStressAlertsEnabledKey, value);
  if (stressAlertsEnabled_ == value) return;
  stressAlertsEnabled_ = value;
  Q_EMIT stressAlertsEnabledChanged();
}

void CareNotificationService::setBatteryAlertsEnabled(bool value) {
  defaults().setBoolean(kBatteryAlertsEnabledKey, value);
  if (batteryAlertsEnabled_ == value) return;
  batteryAlertsEnabled_ = value;
  Q_EMIT batteryAlertsEnabledChanged();
}

NotificationCategory CareNotificationService::careCategory() {
  NotificationCategory category{kCategoryIdentifier, {}};
  for (QuickCareAction action : QuickCareAction::allCases())
    category.actions.append(NotificationAction{kActionPrefix + action.rawValue(), actionTitle(action)});
  return category;
}

void CareNotificationService::registerWatchInteractiveCategory(NotificationCenter& center) {
  center.setCategories({careCategory()});
}

QCoro::Task<void> CareNotificationService::refreshAuthorizationStatus() {
  NotificationCenter* center = platform_.notifications;
  if (!center) co_return;
  const QPointer<CareNotificationService> self(this);
  const NotificationAuthorizationStatus status = co_await center->authorizationStatus();
  if (!self) co_return;
  setIsAuthorized(status == NotificationAuthorizationStatus::authorized ||
                  status == NotificationAuthorizationStatus::provisional);
}

void CareNotificationService::post(const QString& identifier, const QString& title, const QString& body,
                                   const QString& category, double delaySeconds) {
  NotificationCenter* center = platform_.notifications;
  if (!center) return;
  center->add(NotificationRequest{identifier, NotificationContent{title, body, true, category}, delaySeconds});
}

void CareNotificationService::evaluatePartnerCareAlerts(const VitalSnapshot& partner) {
  Preferences& prefs = defaults();
  const double now = nowSince1970();

  if (stressAlertsEnabled_ && partner.hrvMilliseconds > 1.0 && partner.stressScore > 75) {
    const double last = prefs.number(kLastStressAlertKey).value_or(0);
    if (now - last >= kCooldownSeconds) {
      prefs.setNumber(kLastStressAlertKey, now);
      post(kStressAlertIdentifier, partner.displayName, kStressAlertBody, kCategoryIdentifier, kAlertDelaySeconds);
    }
  }

  // Charging or above 25 % re-arms the battery alert, whether or not it is switched on.
  if (partner.batteryPercent > 25 || partner.isCharging) {
    prefs.remove(kLastBatteryAlertKey);
    return;
  }
  if (batteryAlertsEnabled_ && partner.batteryPercent <= 20) {
    const double last = prefs.number(kLastBatteryAlertKey).value_or(0);
    if (now - last >= kCooldownSeconds) {
      prefs.setNumber(kLastBatteryAlertKey, now);
      post(kBatteryAlertIdentifier, partner.displayName, kBatteryAlertBody, kCategoryIdentifier, kAlertDelaySeconds);
    }
  }
}

void CareNotificationService::notifyPartnerHug(const VitalSnapshot& partner) {
  const QuickCareAction::ParsedNote parsed = QuickCareAction::parseFromCloudNote(partner.lastHugNote);
  const qint64 seconds = qint64(std::trunc(nowSince1970()));
  post(kCareIdentifierPrefix + parsed.action.rawValue() + u'.' + QString::number(seconds), partner.displayName,
       parsed.cleanText, kCategoryIdentifier, kCareDelaySeconds);
}

void CareNotificationService::resetPartnerSessionAlertsAndReceipts() {
  Preferences& prefs = defaults();
  prefs.remove(kLastStressAlertKey);
  prefs.remove(kLastBatteryAlertKey);
  prefs.remove(kLastWristReceiptTextKey);
  prefs.remove(kUnseenWristReceiptActionKey);
  if (NotificationCenter* center = platform_.notifications)
    center->removeDeliveredNotifications({kStressAlertIdentifier, kBatteryAlertIdentifier});
}

std::optional<std::pair<QString, QuickCareAction>> CareNotificationService::consumeUnseenWristReceipt(
    const Platform& platform) {
  Preferences& prefs = *platform.preferences;
  const std::optional<QString> raw = prefs.string(kUnseenWristReceiptActionKey);
  if (!raw) return std::nullopt;
  const std::optional<QuickCareAction> action = QuickCareAction::fromRawValue(*raw);
  if (!action) return std::nullopt;
  const std::optional<QString> text = prefs.string(kLastWristReceiptTextKey);
  if (!text) return std::nullopt;
  prefs.remove(kUnseenWristReceiptActionKey);
  return std::make_pair(*text, *action);
}

void CareNotificationService::willPresent(const NotificationRequest&,
                                          std::function<void(NotificationPresentationOptions)> completion) {
  completion(NotificationPresentationOption::sound | NotificationPresentationOption::list |
             NotificationPresentationOption::banner);
}

void CareNotificationService::didReceive(const NotificationResponse& response, std::function<void()> completion) {
  // The click on the notification itself, and every other response, only opens the app.
  if (!response.actionIdentifier.startsWith(kActionPrefix)) {
    completion();
    return;
  }
  const std::optional<QuickCareAction> action =
      QuickCareAction::fromRawValue(response.actionIdentifier.mid(kActionPrefix.size()));
  if (!action) {
    completion();
    return;
  }

  const Instant now = platform_.clock->now();
  const QString time = now.toDateTime().toLocalTime().toString(QStringLiteral("HH:mm"));
  const QString partnerName = PartnerText::isolated(SharedSnapshotStore::loadPartnerSnapshot(platform_).displayName);
  const QString receipt = QStringLiteral("⌚️ ") + time + QStringLiteral(" 已回复 ") + partnerName +
                          QStringLiteral("：「") + action->plainNote() + QStringLiteral("」");
  Preferences& prefs = defaults();
  prefs.setString(kLastWristReceiptTextKey, receipt);
  prefs.setString(kUnseenWristReceiptActionKey, action->rawValue());
  if (InAppNotifications* inApp = platform_.inAppNotifications) inApp->post(kDidTriggerQuickCareFromWrist, receipt);

  const qint64 seconds = qint64(std::trunc(now.unixSeconds()));
  post(kReceiptIdentifierPrefix + QString::number(seconds), QStringLiteral("已回复 ") + partnerName,
       QStringLiteral("⌚️ 已发送「") + action->plainNote() + QStringLiteral("」"), QString(),
       kReceiptDelaySeconds);

  const std::optional<QString> roomCode = SharedSnapshotStore::loadPairedRoomCode(platform_);
  if (!roomCode || roomCode->isEmpty() || *roomCode == CoupleProfileStore::kDemoRoomCode) {
    completion();
    return;
  }
  const QString deviceId = DeviceIdentityKeychain::resolvePersistentDeviceId(platform_);
  // The send keeps only copies: the service may be gone by the time it finishes.
  sendReply(replyBackendFactory_, *roomCode, deviceId, *action, CompletionBox{std::move(completion)});
}

QCoro::Task<void> CareNotificationService::sendReply(CoupleSyncBackendFactory factory, QString roomCode,
                                                     QString deviceId, QuickCareAction action, CompletionBox box) {
  if (const std::shared_ptr<CoupleSyncBackend> backend = factory ? factory() : nullptr) {
    // Success or failure, the answer is not used: the partner sees the note at its next sync.
    co_await backend->sendHug(SupabaseRESTBackend::normalizedRoomCode(roomCode), deviceId, action.cloudNote());
  }
  box.finish();
}

}  // namespace duovella
