#pragma once
// What the user did with a shown notification: one of its actions, or a click on the notification.

#include <QString>

#include "platform/NotificationRequest.h"

namespace duovella {

struct NotificationResponse {
  // The action identifier of a click on the notification itself (which opens the app).
  static inline const QString kDefaultActionIdentifier = QStringLiteral("duovella.notification.default");

  QString actionIdentifier;
  NotificationRequest notification;
  bool operator==(const NotificationResponse&) const = default;
};

}  // namespace duovella
