#pragma once
// A local notification to show once after a delay: identifier, texts, sound and category.

#include <QString>

namespace duovella {

struct NotificationContent {
  QString title;
  QString body;
  bool playsDefaultSound = false;
  // Empty: no category, so no action buttons.
  QString categoryIdentifier;
  bool operator==(const NotificationContent&) const = default;
};

struct NotificationRequest {
  // A newer request with the same identifier takes the place of the older one.
  QString identifier;
  NotificationContent content;
  // Non-repeating: shown once, this many seconds after it was added.
  double delaySeconds = 0;
  bool operator==(const NotificationRequest&) const = default;
};

}  // namespace duovella
