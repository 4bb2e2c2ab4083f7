#pragma once
// The local-notification centre: permission, categories with actions, scheduled requests, and the
// app's delegate for presentation and responses. Adding a request never reports a failure.

#include <qcoro/qcorotask.h>

#include <QFlags>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

#include "platform/NotificationCategory.h"
#include "platform/NotificationCenterDelegate.h"
#include "platform/NotificationRequest.h"

namespace duovella {

enum class NotificationAuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };

enum class NotificationAuthorizationOption { alert = 0x1, sound = 0x2, badge = 0x4 };
Q_DECLARE_FLAGS(NotificationAuthorizationOptions, NotificationAuthorizationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(NotificationAuthorizationOptions)

// The answer to a permission request: a granted flag, or an error.
struct NotificationAuthorizationAnswer {
  bool granted = false;
  std::optional<QString> error;
  bool operator==(const NotificationAuthorizationAnswer&) const = default;
};

class NotificationCenter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~NotificationCenter() override = default;

  // Not owned: a delegate clears itself here before it goes away.
  void setDelegate(NotificationCenterDelegate* delegate) { delegate_ = delegate; }
  NotificationCenterDelegate* delegate() const { return delegate_; }

  // Replaces every registered category.
  virtual void setCategories(const QList<NotificationCategory>& categories) = 0;
  // Shows the request after its delay; refused or failed requests are dropped silently.
  virtual void add(const NotificationRequest& request) = 0;
  virtual void removeDeliveredNotifications(const QStringList& identifiers) = 0;

  virtual QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() = 0;
  virtual QCoro::Task<NotificationAuthorizationAnswer> requestAuthorization(
      NotificationAuthorizationOptions options) = 0;

 Q_SIGNALS:
  // The user clicked one of the app's notifications itself (not one of its buttons): the app
  // comes to the front, as a tap on a notification opens it.
  void openedFromNotification();

 private:
  NotificationCenterDelegate* delegate_ = nullptr;
};

}  // namespace duovella
