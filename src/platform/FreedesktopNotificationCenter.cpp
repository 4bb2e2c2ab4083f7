/*
 * Sends notification requests to the desktop's service over D-Bus and turns its signals into
 * delegate calls. A request passes through add, schedule, present, send and sendNow: it is parked
 * until the start, held for its delay, put to the delegate if the app is in front, then sent.
 * entries_ keeps the state of each identifier and identifierByServerId_ leads back from the
 * server's id, so both must be updated together. One Notify call per identifier is under way at a
 * time; later requests and removals are noted in the entry and handled when it ends. Code that
 * resumes after a wait checks a QPointer before touching members.
 */
#include "platform/FreedesktopNotificationCenter.h"

#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorosignal.h>

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>
#include <memory>

#include "platform/AppLifecycle.h"
#include "platform/Clock.h"
#include "platform/NotificationResponse.h"

namespace duovella {

namespace {

// The key stands for a click on the notification itself: sendNow offers it with each notification
// and onActionInvoked recognises it.
const QString kDefaultActionKey = QStringLiteral("default");

QDBusMessage methodCall(const QString& method) {
  return QDBusMessage::createMethodCall(FreedesktopNotificationCenter::kService, FreedesktopNotificationCenter::kPath,
                                        FreedesktopNotificationCenter::kInterface, method);
}

// Where the desktop's icon themes live: XDG_DATA_HOME, then XDG_DATA_DIRS, with their defaults.
QStringList iconDataDirs() {
  // An empty variable counts as unset. With neither set, the result is ~/.local/share,
  // /usr/local/share and /usr/share, in that order.
  QString home = qEnvironmentVariable("XDG_DATA_HOME");
  if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
  QStringList dirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  if (dirs.isEmpty()) dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
  dirs.prepend(home);
  return dirs;
}

}  // namespace

// started_ is true from the outset, so a later start() returns at once and permission reads do not
// wait.
FreedesktopNotificationCenter::FreedesktopNotificationCenter(Clock& clock, AppLifecycle* lifecycle,
                                                             QDBusConnection connection, QObject* parent)
    : NotificationCenter(parent),
      clock_(clock),
      lifecycle_(lifecycle),
      connection_(std::move(connection)),
      started_(true) {
  listen();
}

// The named connection has not been opened, so isConnected() is false until start() puts the real
// one in its place.
FreedesktopNotificationCenter::FreedesktopNotificationCenter(Clock& clock, AppLifecycle* lifecycle,
                                                             BusConnector connect, QObject* parent)
    : NotificationCenter(parent),
      clock_(clock),
      lifecycle_(lifecycle),
      connect_(std::move(connect)),
      connection_(QStringLiteral("duovella-notifications-not-started")) {}

void FreedesktopNotificationCenter::listen() {
  if (!connection_.isConnected()) return;
  // Matching on the well-known name: only signals of the service's current owner arrive here.
  connection_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString)));
  connection_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(onNotificationClosed(uint, uint)));
}

// The connection must be in place before the parked requests are scheduled, because schedule()
// drops requests without a bus. The signal comes last, so that resumed waiters see the final
// connection.
void FreedesktopNotificationCenter::start() {
  if (started_) return;
  started_ = true;
  if (connect_) connection_ = connect_();
  listen();
  const Instant now = clock_.now();
  // A request with a delay of 10 s made 4 s before the start is scheduled for 6 s; had 15 s
  // passed, the -5 becomes 0 and it is due at once.
  for (const Parked& parked : std::exchange(beforeStart_, {}))
    schedule(parked.request, std::max(0.0, parked.due.secondsSince(now)));
  Q_EMIT started();
}

QCoro::Task<void> FreedesktopNotificationCenter::untilStarted() {
  if (started_) co_return;
  co_await qCoro(this, &FreedesktopNotificationCenter::started);
}

FreedesktopNotificationCenter::~FreedesktopNotificationCenter() {
  if (!connection_.isConnected()) return;
  // The arguments must mirror those in listen(), or the subscription is not found.
  connection_.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString)));
  connection_.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                         SLOT(onNotificationClosed(uint, uint)));
}

// Works in one pass over the input, so the ampersands it adds are not escaped a second time. The
// three characters a<b become six.
QString FreedesktopNotificationCenter::escapeMarkup(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    if (c == u'&')
      escaped += QStringLiteral("&amp;");
    else if (c == u'<')
      escaped += QStringLiteral("&lt;");
    else if (c == u'>')
      escaped += QStringLiteral("&gt;");
    else
      escaped += c;
  }
  return escaped;
}

// Looks through each size folder of the hicolor theme for an SVG or PNG of that name; an icon
// present only in another theme does not count as installed.
QString FreedesktopNotificationCenter::appIcon(const QString& iconName, const QString& uninstalledIconFile) {
  if (!iconName.isEmpty()) {
    const QStringList files = {iconName + QStringLiteral(".svg"), iconName + QStringLiteral(".png")};
    for (const QString& dataDir : iconDataDirs()) {
      const QDir hicolor(dataDir + QStringLiteral("/icons/hicolor"));
      for (const QString& size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& file : files) {
          if (QFileInfo::exists(hicolor.filePath(size + QStringLiteral("/apps/") + file))) return iconName;
        }
      }
    }
  }
  // A relative path would mean nothing to the server, which is another process with its own
  // working folder.
  if (!uninstalledIconFile.isEmpty() && QFileInfo(uninstalledIconFile).isAbsolute() &&
      QFileInfo::exists(uninstalledIconFile))
    return QUrl::fromLocalFile(uninstalledIconFile).toString(QUrl::FullyEncoded);
  return iconName;
}

// Replaces the whole set; of two categories with the same identifier the later one stays. The set
// is read when a notification is sent and again when a button is pressed, so dropping a category
// also disables its buttons on notifications already shown.
void FreedesktopNotificationCenter::setCategories(const QList<NotificationCategory>& categories) {
  categories_.clear();
  for (const NotificationCategory& category : categories) categories_.insert(category.identifier, category);
}

void FreedesktopNotificationCenter::add(const NotificationRequest& request) {
  // A request without an identifier is not parked but goes on to schedule(), which drops it.
  if (!started_ && !request.identifier.isEmpty()) {
    // Its delay counts from now, not from the start.
    beforeStart_.append(Parked{request, clock_.now().addingSeconds(request.delaySeconds)});
    return;
  }
  schedule(request, request.delaySeconds);
}

void FreedesktopNotificationCenter::schedule(const NotificationRequest& request, double delaySeconds) {
  // The identifier is the key of entries_, so a request without one could be neither replaced nor
  // removed.
  if (!connection_.isConnected() || request.identifier.isEmpty()) return;
  clock_.callAfter(delaySeconds, this, [this, request]() { present(request); });
}

void FreedesktopNotificationCenter::present(const NotificationRequest& request) {
  NotificationCenterDelegate* delegate = this->delegate();
  // A missing or destroyed lifecycle counts as not in front, and the request is then sent without
  // asking the delegate.
  const bool inFront = lifecycle_ && lifecycle_->applicationState() == ApplicationState::active;
  if (!inFront || !delegate) {
    send(request, request.content.playsDefaultSound);
    return;
  }
  // While the app is in front, its delegate decides whether and how the notification shows.
  auto answered = std::make_shared<bool>(false);
  const QPointer<FreedesktopNotificationCenter> self(this);
  // The delegate may answer later or more than once: the shared flag lets the first answer count,
  // and self covers a centre destroyed in between.
  delegate->willPresent(request, [self, request, answered](NotificationPresentationOptions options) {
    if (*answered || !self) return;
    *answered = true;
    // Without banner or list nothing is sent. Sound needs both the request and the delegate to
    // want it.
    if (!options.testAnyFlags(NotificationPresentationOption::banner | NotificationPresentationOption::list)) return;
    self->send(request, request.content.playsDefaultSound && options.testFlag(NotificationPresentationOption::sound));
  });
}

// Allows one send per identifier at a time, because the next one needs the server id that the
// current one brings back. If B and C come due while A is being sent, C overwrites B and is sent
// after A.
void FreedesktopNotificationCenter::send(const NotificationRequest& request, bool withSound) {
  Entry& entry = entries_[request.identifier];
  if (entry.sending) {
    entry.queued = Outgoing{request, withSound};
    return;
  }
  // Set before the call, since the coroutine runs at once up to its first wait.
  entry.sending = true;
  sendNow(Outgoing{request, withSound});
}

// Takes its argument by value so that it lives in the coroutine across the waits. newId stays
// empty if the service did not answer, and the steps after the call then still clear the sending
// state.
QCoro::Task<void> FreedesktopNotificationCenter::sendNow(Outgoing outgoing) {
  const QPointer<FreedesktopNotificationCenter> self(this);
  const QString identifier = outgoing.request.identifier;
  const std::optional<QStringList> capabilities = co_await this->capabilities();
  if (!self) co_return;

  std::optional<uint> newId;
  if (capabilities) {
    const NotificationContent& content = outgoing.request.content;
    QStringList actions;
    // The list is flat, key then label, so a category with two actions gives six strings with the
    // default pair.
    actions << kDefaultActionKey << QString();
    if (!content.categoryIdentifier.isEmpty()) {
      for (const NotificationAction& action : categories_.value(content.categoryIdentifier).actions)
        actions << action.identifier << action.title;
    }
    QVariantMap hints;
    if (outgoing.withSound)
      hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else
      hints.insert(QStringLiteral("suppress-sound"), true);
    // The desktop entry names the app's icon too.
    const QString desktopEntry = QGuiApplication::desktopFileName();
    const QString icon = appIcon(desktopEntry, uninstalledIconFile_);
    if (!desktopEntry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    // Escaping depends on the server: one that does not read markup would show the entities as
    // text.
    const bool markup = capabilities->contains(QStringLiteral("body-markup"));
    QDBusMessage message = methodCall(QStringLiteral("Notify"));
    // The server id is read after the wait for the capabilities, so a notification closed in that
    // time is not named for replacement. 0 asks for a new one, and the final -1 leaves the display
    // time to the server.
    message << QGuiApplication::applicationDisplayName() << entries_.value(identifier).serverId.value_or(0u) << icon
            << content.title << (markup ? escapeMarkup(content.body) : content.body) << actions << hints << int(-1);
    const QDBusPendingCall call = connection_.asyncCall(message, kCallTimeoutMs);
    const QDBusMessage reply = co_await call;
    if (!self) co_return;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
      newId = reply.arguments().constFirst().toUInt();
    else
      capabilities_.reset();  // the service may have gone; ask again next time
  }

  // Looked up again because the table may have been rearranged during the waits. The entry itself
  // is still there: while sending is set, neither forget() nor a removal erases it.
  Entry& entry = entries_[identifier];
  entry.sending = false;
  if (newId) {
    if (entry.serverId && *entry.serverId != *newId) {
      // The server did not replace the older one: keep one notification per identifier.
      identifierByServerId_.remove(*entry.serverId);
      close(*entry.serverId);
    }
    entry.serverId = *newId;
    entry.shown = outgoing.request;
    identifierByServerId_.insert(*newId, identifier);
  }
  // Comes after the new id is stored, so there is something to close, and before the queued
  // request, which was made after the removal and must stay.
  if (entry.closeWhenSent) {
    entry.closeWhenSent = false;
    if (entry.serverId) {
      close(*entry.serverId);
      identifierByServerId_.remove(*entry.serverId);
      entry.serverId.reset();
    }
  }
  if (entry.queued) {
    Outgoing next = *entry.queued;
    entry.queued.reset();
    entry.sending = true;
    sendNow(std::move(next));
    co_return;
  }
  // Nothing is shown and nothing is waiting, so the entry has no more use.
  if (!entry.serverId) entries_.remove(identifier);
}

void FreedesktopNotificationCenter::removeDeliveredNotifications(const QStringList& identifiers) {
  // Parked requests have not reached the clock or the server, so taking them off the list is
  // enough.
  beforeStart_.removeIf([&](const Parked& parked) { return identifiers.contains(parked.request.identifier); });
  for (const QString& identifier : identifiers) {
    auto it = entries_.find(identifier);
    if (it == entries_.end()) continue;
    if (it->sending) {
      // Whatever is being shown under this identifier goes once the server has answered.
      it->closeWhenSent = true;
      it->queued.reset();
      continue;
    }
    if (it->serverId) {
      close(*it->serverId);
      identifierByServerId_.remove(*it->serverId);
    }
    entries_.erase(it);
  }
}

// Nobody waits for the reply. Callers also unlink the id from identifierByServerId_, so the
// closing signal that follows has no effect.
void FreedesktopNotificationCenter::close(uint id) {
  QDBusMessage message = methodCall(QStringLiteral("CloseNotification"));
  message << id;
  connection_.asyncCall(message, kCallTimeoutMs);
}

void FreedesktopNotificationCenter::forget(const QString& identifier) {
  auto it = entries_.find(identifier);
  if (it == entries_.end()) return;
  it->serverId.reset();
  // During a send the entry stays, because sendNow still needs its sending, queued and
  // closeWhenSent values.
  if (!it->sending) entries_.erase(it);
}

std::optional<uint> FreedesktopNotificationCenter::serverIdFor(const QString& identifier) const {
  const auto it = entries_.constFind(identifier);
  if (it == entries_.constEnd()) return std::nullopt;
  return it->serverId;
}

// A successful answer is cached, a failure is not, so the next call asks again. sendNow empties
// the cache when Notify fails.
QCoro::Task<std::optional<QStringList>> FreedesktopNotificationCenter::capabilities() {
  // Copies: returning the member itself would move the cached list out.
  if (capabilities_) co_return std::optional<QStringList>(capabilities_);
  const QPointer<FreedesktopNotificationCenter> self(this);
  co_await untilStarted();
  if (!self || !connection_.isConnected()) co_return std::nullopt;
  const QDBusPendingCall call = connection_.asyncCall(methodCall(QStringLiteral("GetCapabilities")), kCallTimeoutMs);
  const QDBusMessage reply = co_await call;
  if (!self) co_return std::nullopt;
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) co_return std::nullopt;
  capabilities_ = reply.arguments().constFirst().toStringList();
  co_return std::optional<QStringList>(capabilities_);
}

QCoro::Task<NotificationAuthorizationStatus> FreedesktopNotificationCenter::authorizationStatus() {
  const QPointer<FreedesktopNotificationCenter> self(this);
  co_await untilStarted();
  // The bus is tested separately because capabilities() gives the same empty result for a missing
  // bus and a silent service. A cached list counts as an answer.
  if (!self || !connection_.isConnected()) co_return NotificationAuthorizationStatus::notDetermined;
  const std::optional<QStringList> capabilities = co_await this->capabilities();
  co_return capabilities ? NotificationAuthorizationStatus::authorized : NotificationAuthorizationStatus::denied;
}

// The requested options have no influence. The two failures are told apart as in
// authorizationStatus(), each with its own text.
QCoro::Task<NotificationAuthorizationAnswer> FreedesktopNotificationCenter::requestAuthorization(
    NotificationAuthorizationOptions) {
  const QPointer<FreedesktopNotificationCenter> self(this);
  co_await untilStarted();
  // The desktop asks nobody: notifications are allowed wherever the service runs.
  if (!self || !connection_.isConnected())
    co_return NotificationAuthorizationAnswer{false, QStringLiteral("No session bus")};
  const std::optional<QStringList> capabilities = co_await this->capabilities();
  if (!capabilities) co_return NotificationAuthorizationAnswer{false, QStringLiteral("No notification service")};
  co_return NotificationAuthorizationAnswer{true, std::nullopt};
}

void FreedesktopNotificationCenter::onActionInvoked(uint id, const QString& actionKey) {
  const auto found = identifierByServerId_.constFind(id);
  // The service also signals for other programs' notifications; ids not in the table are ignored.
  if (found == identifierByServerId_.constEnd()) return;
  const auto entry = entries_.constFind(*found);
  if (entry == entries_.constEnd()) return;
  // A copy, because the delegate may remove this notification while handling the response, which
  // erases the entry.
  const NotificationRequest notification = entry->shown;

  QString actionIdentifier;
  if (actionKey == kDefaultActionKey) {
    actionIdentifier = NotificationResponse::kDefaultActionIdentifier;
  } else {
    // Only actions this notification offered count.
    const auto& actions = categories_.value(notification.content.categoryIdentifier).actions;
    const bool offered = !notification.content.categoryIdentifier.isEmpty() &&
                         std::any_of(actions.begin(), actions.end(),
                                     [&](const NotificationAction& action) { return action.identifier == actionKey; });
    if (!offered) return;
    actionIdentifier = actionKey;
  }
  const QPointer<FreedesktopNotificationCenter> self(this);
  if (NotificationCenterDelegate* delegate = this->delegate())
    delegate->didReceive(NotificationResponse{actionIdentifier, notification}, []() {});
  // The delegate may have destroyed the centre, hence the check. Action buttons do not count as
  // opening the app.
  if (self && actionIdentifier == NotificationResponse::kDefaultActionIdentifier) Q_EMIT openedFromNotification();
}

void FreedesktopNotificationCenter::onNotificationClosed(uint id, uint) {
  const auto found = identifierByServerId_.constFind(id);
  if (found == identifierByServerId_.constEnd()) return;
  // Copied before the erase, which invalidates found. An id that was already replaced is no longer
  // in the table and returns above, so a late signal does not drop the newer notification.
  const QString identifier = *found;
  identifierByServerId_.erase(found);
  forget(identifier);
}

}  // namespace duovella
