#pragma once
// A kind of notification and the action buttons shown on it, in order.

#include <QList>
#include <QString>

namespace duovella {

// A button that runs without bringing the app to the front.
struct NotificationAction {
  QString identifier;
  QString title;
  bool operator==(const NotificationAction&) const = default;
};

struct NotificationCategory {
  QString identifier;
  QList<NotificationAction> actions;
  bool operator==(const NotificationCategory&) const = default;
};

}  // namespace duovella
