#include "platform/testing/RecordingNotificationCenter.h"

namespace duovella {

void RecordingNotificationCenter::setCategories(const QList<NotificationCategory>& categories) {
  categoryRegistrations_.append(categories);
}

void RecordingNotificationCenter::add(const NotificationRequest& request) {
  added_.append(request);
  current_.removeIf([&](const NotificationRequest& shown) { return shown.identifier == request.identifier; });
  current_.append(request);
}

void RecordingNotificationCenter::removeDeliveredNotifications(const QStringList& identifiers) {
  removals_.append(identifiers);
  current_.removeIf([&](const NotificationRequest& shown) { return identifiers.contains(shown.identifier); });
}

QList<NotificationRequest> RecordingNotificationCenter::currentNotifications() const { return current_; }

QCoro::Task<NotificationAuthorizationStatus> RecordingNotificationCenter::authorizationStatus() {
  ++statusReads_;
  co_return status_;
}

QCoro::Task<NotificationAuthorizationAnswer> RecordingNotificationCenter::requestAuthorization(
    NotificationAuthorizationOptions options) {
  authorizationRequests_.append(options);
  co_return NotificationAuthorizationAnswer(answer_);  // a copy, so the scripted answer stays
}

std::optional<NotificationPresentationOptions> RecordingNotificationCenter::present(
    const NotificationRequest& request) {
  auto answer = std::make_shared<std::optional<NotificationPresentationOptions>>();
  if (NotificationCenterDelegate* delegate = this->delegate())
    delegate->willPresent(request, [answer](NotificationPresentationOptions options) { *answer = options; });
  return *answer;
}

std::shared_ptr<RecordingNotificationCenter::Completion> RecordingNotificationCenter::respond(
    const QString& actionIdentifier, const NotificationRequest& notification) {
  auto completion = std::make_shared<Completion>();
  if (NotificationCenterDelegate* delegate = this->delegate())
    delegate->didReceive(NotificationResponse{actionIdentifier, notification}, [completion]() { ++completion->calls; });
  return completion;
}

}  // namespace duovella
