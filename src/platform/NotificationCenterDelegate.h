#pragma once
// The app's side of the notification centre: how a notification shows while the app is in front,
// and what happens when the user answers one. Each completion must be called exactly once.

#include <QFlags>
#include <functional>

#include "platform/NotificationRequest.h"
#include "platform/NotificationResponse.h"

namespace duovella {

enum class NotificationPresentationOption { badge = 0x1, sound = 0x2, list = 0x4, banner = 0x8 };
Q_DECLARE_FLAGS(NotificationPresentationOptions, NotificationPresentationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(NotificationPresentationOptions)

class NotificationCenterDelegate {
 public:
  virtual ~NotificationCenterDelegate() = default;

  virtual void willPresent(const NotificationRequest& notification,
                           std::function<void(NotificationPresentationOptions)> completion) = 0;
  virtual void didReceive(const NotificationResponse& response, std::function<void()> completion) = 0;
};

}  // namespace duovella
