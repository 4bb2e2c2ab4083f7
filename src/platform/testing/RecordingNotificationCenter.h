#pragma once
// A notification centre for tests: records categories, requests and removals, answers permission
// questions as scripted, and lets a test present a notification or answer one as a user would.

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/NotificationCenter.h"

namespace duovella {

class RecordingNotificationCenter : public NotificationCenter {
  Q_OBJECT
 public:
  using NotificationCenter::NotificationCenter;

  void setCategories(const QList<NotificationCategory>& categories) override;
  void add(const NotificationRequest& request) override;
  void removeDeliveredNotifications(const QStringList& identifiers) override;
  QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() override;
  QCoro::Task<NotificationAuthorizationAnswer> requestAuthorization(NotificationAuthorizationOptions options) override;

  // Scripted answers.
  void setAuthorizationStatus(NotificationAuthorizationStatus status) { status_ = status; }
  void setAuthorizationAnswer(NotificationAuthorizationAnswer answer) { answer_ = std::move(answer); }

  // What the app did.
  const QList<QList<NotificationCategory>>& categoryRegistrations() const { return categoryRegistrations_; }
  const QList<NotificationRequest>& addedRequests() const { return added_; }
  // The notification list as the user would see it: one entry per identifier, newest request, minus removed ones.
  QList<NotificationRequest> currentNotifications() const;
  const QList<QStringList>& removals() const { return removals_; }
  const QList<NotificationAuthorizationOptions>& authorizationRequests() const { return authorizationRequests_; }
  int authorizationStatusReads() const { return statusReads_; }

  // Asks the delegate how `request` shows while the app is in front; absent when it did not answer at once.
  std::optional<NotificationPresentationOptions> present(const NotificationRequest& request);

  // Counts the calls of one response's completion.
  struct Completion {
    int calls = 0;
  };
  // Hands the delegate a response for `notification`; the returned record counts completion calls.
  std::shared_ptr<Completion> respond(const QString& actionIdentifier, const NotificationRequest& notification = {});

 private:
  NotificationAuthorizationStatus status_ = NotificationAuthorizationStatus::notDetermined;
  NotificationAuthorizationAnswer answer_{true, std::nullopt};
  QList<QList<NotificationCategory>> categoryRegistrations_;
  QList<NotificationRequest> added_;
  QList<QStringList> removals_;
  QList<NotificationRequest> current_;
  QList<NotificationAuthorizationOptions> authorizationRequests_;
  int statusReads_ = 0;
};

}  // namespace duovella
