#pragma once
// Local notifications through the desktop's notification service (org.freedesktop.Notifications on
// the session bus). Each app identifier maps to one server notification, so a newer request
// replaces the older one; category actions become buttons. Every call is asynchronous with a short
// time-out: without a bus or a service, requests are dropped and permission reads as missing.
// Notifications carry the app's display name and desktop entry as the process declared them, so
// the desktop groups them under the app with its icon; where that icon is not installed, the
// icon file of the uninstalled program goes with them instead. The app's centre connects to the
// bus only when started (after the first frame): requests and permission reads made before wait
// for that.

#include <QDBusConnection>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>

#include "platform/Instant.h"
#include "platform/NotificationCenter.h"

namespace duovella {

class AppLifecycle;
class Clock;

class FreedesktopNotificationCenter : public NotificationCenter {
  Q_OBJECT
 public:
  static constexpr int kCallTimeoutMs = 3000;
  static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
  static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
  static inline const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

  using BusConnector = std::function<QDBusConnection()>;

  // `lifecycle` (optional) decides when the delegate is asked how to present a notification.
  // Started at once, on `connection`.
  FreedesktopNotificationCenter(Clock& clock, AppLifecycle* lifecycle,
                                QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
  // On the bus `connect` opens, once started.
  FreedesktopNotificationCenter(Clock& clock, AppLifecycle* lifecycle, BusConnector connect, QObject* parent = nullptr);
  ~FreedesktopNotificationCenter() override;

  // Connects to the bus, answers the permission reads waiting for it and sends the requests made
  // so far, each when its delay from the moment it was made is over (at once if that has passed).
  // Once; later calls do nothing.
  void start();

  void setCategories(const QList<NotificationCategory>& categories) override;
  void add(const NotificationRequest& request) override;
  void removeDeliveredNotifications(const QStringList& identifiers) override;

  // Authorised while the service answers; denied when it does not; not determined without a bus.
  QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() override;
  QCoro::Task<NotificationAuthorizationAnswer> requestAuthorization(NotificationAuthorizationOptions options) override;

  // The icon file sent while no icon theme folder holds the app's icon (a program run from its
  // build tree).
  void setUninstalledIconFile(const QString& path) { uninstalledIconFile_ = path; }
  // The app icon argument: `iconName` when an icon theme folder (under XDG_DATA_HOME and
  // XDG_DATA_DIRS) holds it, else the file URI of `uninstalledIconFile` when that exists, else
  // `iconName`.
  static QString appIcon(const QString& iconName, const QString& uninstalledIconFile);

  // The server's id of the notification shown for `identifier`, if one is shown.
  std::optional<uint> serverIdFor(const QString& identifier) const;

  // Body text safe to show on a server that reads markup: & < > escaped.
  static QString escapeMarkup(const QString& text);

 Q_SIGNALS:
  // The centre is connected (or knows there is no bus).
  void started();

 private Q_SLOTS:
  void onActionInvoked(uint id, const QString& actionKey);
  void onNotificationClosed(uint id, uint reason);

 private:
  // A request made before the start, with when it falls due.
  struct Parked {
    NotificationRequest request;
    Instant due;
  };
  struct Outgoing {
    NotificationRequest request;
    bool withSound = false;
  };
  struct Entry {
    std::optional<uint> serverId;
    NotificationRequest shown;
    bool sending = false;
    // The newest request that came due while an older one was being sent.
    std::optional<Outgoing> queued;
    bool closeWhenSent = false;
  };

  void schedule(const NotificationRequest& request, double delaySeconds);
  void present(const NotificationRequest& request);
  void send(const NotificationRequest& request, bool withSound);
  QCoro::Task<void> sendNow(Outgoing outgoing);
  QCoro::Task<std::optional<QStringList>> capabilities();
  void close(uint id);
  void forget(const QString& identifier);
  void listen();
  QCoro::Task<void> untilStarted();

  Clock& clock_;
  QPointer<AppLifecycle> lifecycle_;
  BusConnector connect_;
  QDBusConnection connection_;
  bool started_ = false;
  QList<Parked> beforeStart_;
  QHash<QString, NotificationCategory> categories_;
  QHash<QString, Entry> entries_;
  QHash<uint, QString> identifierByServerId_;
  std::optional<QStringList> capabilities_;
  QString uninstalledIconFile_;
};

}  // namespace duovella
