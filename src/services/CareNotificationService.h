#pragma once
// The app's one user of the local-notification centre: partner stress and low-battery alerts with
// a three-hour cool-down, care-gesture announcements, the reply category with its four care
// buttons, the permission state, the two alert switches, and the receipt of a reply given from a
// notification (the reply itself is handled here as the centre's delegate).

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <optional>
#include <utility>

#include "model/QuickCareAction.h"
#include "model/VitalSnapshot.h"
#include "platform/NotificationCategory.h"
#include "platform/NotificationCenterDelegate.h"
#include "services/CoupleSyncBackendFactory.h"

namespace duovella {

class NotificationCenter;
class Preferences;
struct Platform;

class CareNotificationService : public QObject, public NotificationCenterDelegate {
  Q_OBJECT
  Q_PROPERTY(bool isAuthorized READ isAuthorized WRITE setIsAuthorized NOTIFY isAuthorizedChanged FINAL)
  Q_PROPERTY(bool stressAlertsEnabled READ stressAlertsEnabled WRITE setStressAlertsEnabled NOTIFY
                 stressAlertsEnabledChanged FINAL)
  Q_PROPERTY(bool batteryAlertsEnabled READ batteryAlertsEnabled WRITE setBatteryAlertsEnabled NOTIFY
                 batteryAlertsEnabledChanged FINAL)

 public:
  static constexpr double kCooldownSeconds = 10800;

  static inline const QString kStressAlertsEnabledKey = QStringLiteral("care.stress_alerts_enabled");
  static inline const QString kBatteryAlertsEnabledKey = QStringLiteral("care.battery_alerts_enabled");
  static inline const QString kLastStressAlertKey = QStringLiteral("care.last_stress_alert_ts");
  static inline const QString kLastBatteryAlertKey = QStringLiteral("care.last_battery_alert_ts");
  static inline const QString kLastWristReceiptTextKey = QStringLiteral("care.last_wrist_receipt_text");
  static inline const QString kUnseenWristReceiptActionKey = QStringLiteral("care.unseen_wrist_receipt_action");

  static inline const QString kCategoryIdentifier = QStringLiteral("DUOVELLA_COUPLE_CARD");
  static inline const QString kActionPrefix = QStringLiteral("ACTION_CARE_");
  static inline const QString kStressAlertIdentifier = QStringLiteral("duovella.alert.stress");
  static inline const QString kBatteryAlertIdentifier = QStringLiteral("duovella.alert.battery");
  static inline const QString kCareIdentifierPrefix = QStringLiteral("duovella.care.");
  static inline const QString kReceiptIdentifierPrefix = QStringLiteral("duovella.receipt.");
  // Posted in-app with the receipt text when a reply was given from a notification.
  static inline const QString kDidTriggerQuickCareFromWrist = QStringLiteral("duovella.didTriggerQuickCareFromWrist");

  static inline const QString kStressAlertBody = QStringLiteral("🫂 状态有点累，给 TA 送个抱抱吧");
  static inline const QString kBatteryAlertBody = QStringLiteral("🪫 手机快没电啦，提醒 TA 充个电吧");

  // Becomes the delegate of the platform's notification centre and registers the reply category.
  explicit CareNotificationService(Platform& platform, QObject* parent = nullptr);
  ~CareNotificationService() override;

  double cooldownSeconds() const { return kCooldownSeconds; }
  bool isAuthorized() const { return isAuthorized_; }
  bool stressAlertsEnabled() const { return stressAlertsEnabled_; }
  bool batteryAlertsEnabled() const { return batteryAlertsEnabled_; }
  void setIsAuthorized(bool value);
  // Every assignment is stored.
  void setStressAlertsEnabled(bool value);
  void setBatteryAlertsEnabled(bool value);

  // The reply category: four care buttons in dock order.
  static NotificationCategory careCategory();

  // Re-reads the permission: authorised exactly when the centre says authorised or provisional.
  QCoro::Task<void> refreshAuthorizationStatus();
  // At most one stress alert and one battery alert for the partner, each after its cool-down.
  void evaluatePartnerCareAlerts(const VitalSnapshot& partner);
  // Announces the partner's latest care note (the caller has decided that it is new).
  void notifyPartnerHug(const VitalSnapshot& partner);
  // For unpairing: clears alert stamps and the receipt, and removes the two shown alerts.
  void resetPartnerSessionAlertsAndReceipts();
  // The receipt text and gesture of a reply not shown yet; marks it shown. The text stays stored.
  static std::optional<std::pair<QString, QuickCareAction>> consumeUnseenWristReceipt(const Platform& platform);

  // How replies reach the backend: a fresh client per reply (tests inject their own).
  void setReplyBackendFactory(CoupleSyncBackendFactory factory) { replyBackendFactory_ = std::move(factory); }

  void willPresent(const NotificationRequest& notification,
                   std::function<void(NotificationPresentationOptions)> completion) override;
  // A care button pressed on a notification: receipt, in-app notice, confirmation, then the send.
  void didReceive(const NotificationResponse& response, std::function<void()> completion) override;

 Q_SIGNALS:
  void isAuthorizedChanged();
  void stressAlertsEnabledChanged();
  void batteryAlertsEnabledChanged();

 private:
  // Carries the platform's completion into the sending task; it runs once.
  struct CompletionBox {
    std::function<void()> finish;
  };

  void registerWatchInteractiveCategory(NotificationCenter& center);
  void post(const QString& identifier, const QString& title, const QString& body, const QString& category,
            double delaySeconds);
  static QCoro::Task<void> sendReply(CoupleSyncBackendFactory factory, QString roomCode, QString deviceId,
                                     QuickCareAction action, CompletionBox box);
  Preferences& defaults() const;
  double nowSince1970() const;

  Platform& platform_;
  bool isAuthorized_ = false;
  bool stressAlertsEnabled_ = true;
  bool batteryAlertsEnabled_ = true;
  CoupleSyncBackendFactory replyBackendFactory_;
};

}  // namespace duovella
