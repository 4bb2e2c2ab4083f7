/*
 * Runs FreedesktopNotificationCenter against a fake notification server on a private D-Bus daemon
 * and checks both directions of the traffic. Outgoing, a test adds a request, moves the manual
 * clock past its delay and pumps the event loop until the fake has recorded the call. Incoming,
 * signals are sent from a chosen connection and observed through the recording delegate or the ids
 * the client still holds. Timers run only when a test moves the clock, while bus replies need the
 * real event loop, so most scenarios have to drive both. The server is started by each test that
 * wants one, because some scenarios depend on its absence or on settings made before it appears.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "platform/AppLifecycle.h"
#include "platform/FakeNotificationServer.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "platform/NotificationResponse.h"
#include "platform/testing/ManualClock.h"
#include "support/EventLoop.h"
#include "support/PrivateDBus.h"

namespace duovella {
namespace {

using testing::pumpUntil;

// SetUp registers this category with its buttons and request() uses it by default, so a test that
// wants no buttons has to pass an empty category.
const QString kCategory = QStringLiteral("DUOVELLA_COUPLE_CARD");

using PrivateBus = testing::PrivateDBus;
using testing::FakeNotificationServer;

// Records what the client hands over and calls both completions before returning. A presentation
// decision is therefore made inside the clock step that fires the request, and tests can read
// presented without pumping the event loop.
class RecordingDelegate : public NotificationCenterDelegate {
 public:
  void willPresent(const NotificationRequest& notification,
                   std::function<void(NotificationPresentationOptions)> completion) override {
    presented.append(notification.identifier);
    completion(presentation);
  }
  void didReceive(const NotificationResponse& response, std::function<void()> completion) override {
    responses.append(response);
    completion();
  }

  // Read at the moment of each willPresent call, so a test may change it between two requests. An
  // empty set means the notification is not shown.
  NotificationPresentationOptions presentation = NotificationPresentationOption::sound |
                                                 NotificationPresentationOption::list |
                                                 NotificationPresentationOption::banner;
  QStringList presented;
  QList<NotificationResponse> responses;
};

// Drives the event loop until the task has produced its value. If the pump ends without one, the
// returned optional is empty and compares unequal to every expected value, so the caller's
// expectation fails.
template <typename T>
std::optional<T> finish(QCoro::Task<T> task) {
  // Shared with the continuation, so a value that arrives after the pump has ended still has
  // somewhere valid to go.
  auto result = std::make_shared<std::optional<T>>();
  auto chained = task.then([result](T value) { *result = std::move(value); });
  pumpUntil([&] { return result->has_value(); });
  return *result;
}

// The default delay of 0.5 seconds means nothing is sent until the test advances the clock. Pass 0
// for a request that is due at once, which still needs runDue() or an advance to fire.
NotificationRequest request(const QString& identifier, const QString& title, const QString& body,
                            const QString& category = kCategory, double delay = 0.5) {
  return NotificationRequest{identifier, NotificationContent{title, body, true, category}, delay};
}

// Holds one client and one server as two connections to the same private daemon, so calls, replies
// and signals really cross a bus instead of being short-circuited inside the process.
class FreedesktopNotificationCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // What the app's entry declares about itself.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tevi"));
    // The client is expected to send this name twice, as the desktop-entry hint and as the icon
    // name, which is why the icon tests look for files with this base name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.ruvo.duovella"));
    ASSERT_TRUE(bus_.ok()) << "dbus-daemon did not start";
    // The client is connected before any service exists on the bus. Tests that call startServer()
    // therefore also cover a server that appears after the client was built.
    client_ = std::make_unique<FreedesktopNotificationCenter>(clock_, &lifecycle_, bus_.connect(QStringLiteral("app")));
    client_->setDelegate(&delegate_);
    // The order matters: the buttons are expected in the sent action list in exactly this order,
    // each key followed by its label.
    client_->setCategories(
        {NotificationCategory{kCategory,
                              {{QStringLiteral("ACTION_CARE_hug"), QStringLiteral("☁️ 回个抱抱")},
                               {QStringLiteral("ACTION_CARE_water"), QStringLiteral("🧋 提醒喝水")},
                               {QStringLiteral("ACTION_CARE_charge"), QStringLiteral("⚡️ 快去充电")},
                               {QStringLiteral("ACTION_CARE_goodnight"), QStringLiteral("🌙 说声晚安")}}}});
  }

  // Settings on service_ that shape its answers, such as capabilities or ignoresReplacement, are
  // made before this call so that they hold from the first request on.
  void startServer() {
    server_ = bus_.connect(QStringLiteral("server"));
    // The object is exported before the service name is claimed. In the other order a client could
    // see the name owned and call a path that has no object behind it yet.
    ASSERT_TRUE(
        server_.registerObject(FreedesktopNotificationCenter::kPath, &service_, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server_.registerService(FreedesktopNotificationCenter::kService));
  }

  // Adds the request, lets its delay pass and waits until the server has answered it.
  void deliver(const NotificationRequest& r) {
    // The count is compared with this starting value because an identifier delivered earlier may
    // already have a server id, which alone would not prove that this request was sent.
    const qsizetype before = service_.notified.size();
    client_->add(r);
    clock_.advance(r.delaySeconds);
    // The fake records the call before its reply has travelled back to the client. Waiting for the
    // id as well makes sure the client can match signals and removals to this notification when
    // the helper returns.
    ASSERT_TRUE(pumpUntil([&] { return service_.notified.size() > before && client_->serverIdFor(r.identifier); }));
  }

  // The connection is a parameter because the bus stamps each signal with its sender, which lets a
  // test send the same signal from the real server or from a stranger. The QVariant types decide
  // the D-Bus signature, so ids must be passed as uint and not as int.
  void emitSignal(QDBusConnection& from, const QString& name, const QList<QVariant>& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(FreedesktopNotificationCenter::kPath,
                                                     FreedesktopNotificationCenter::kInterface, name);
    signal.setArguments(arguments);
    from.send(signal);
  }

  // Members are destroyed in reverse order, so client_ goes first, while the clock, lifecycle and
  // delegate it was given still exist, and the daemon goes last. Keep that order when adding
  // members.
  PrivateBus bus_;
  ManualClock clock_;
  // Starting in the background means the delegate is not asked how to present, so by default
  // requests go straight to the server.
  AppLifecycle lifecycle_{ApplicationState::background};
  RecordingDelegate delegate_;
  FakeNotificationServer service_;
  // QDBusConnection has no default constructor, so this is an unconnected placeholder until
  // startServer() assigns the real connection.
  QDBusConnection server_{QString()};
  std::unique_ptr<FreedesktopNotificationCenter> client_;
};

// The request uses the default delay of 0.5 seconds: at 0.4 nothing may have been sent, and the
// further 0.1 makes it due.
TEST_F(FreedesktopNotificationCenterTest, SendsTheCategoryActionsAsButtonsAfterTheDelay) {
  startServer();
  client_->add(request(QStringLiteral("duovella.alert.stress"), QStringLiteral("小满"), QStringLiteral("抱抱")));
  clock_.advance(0.4);
  // Gives a call sent too early the chance to reach the fake, otherwise the empty check below
  // could pass merely because nothing had been dispatched.
  QCoreApplication::processEvents();
  EXPECT_TRUE(service_.notified.isEmpty());

  clock_.advance(0.1);
  ASSERT_TRUE(pumpUntil([&] { return service_.notified.size() == 1; }));
  const auto& sent = service_.notified[0];
  // Named as the app and its desktop entry, so the desktop groups it under the app with its icon.
  EXPECT_EQ(sent.appName, QStringLiteral("Tevi"));
  EXPECT_EQ(sent.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("com.ruvo.duovella"));
  EXPECT_EQ(sent.appIcon, QStringLiteral("com.ruvo.duovella"));
  EXPECT_EQ(sent.replacesId, 0u);
  EXPECT_EQ(sent.summary, QStringLiteral("小满"));
  EXPECT_EQ(sent.body, QStringLiteral("抱抱"));
  // The action list is flat, alternating key and label. The click on the body comes first as
  // default with an empty label, followed by the four category buttons.
  EXPECT_EQ(sent.actions, (QStringList{QStringLiteral("default"), QString(), QStringLiteral("ACTION_CARE_hug"),
                                       QStringLiteral("☁️ 回个抱抱"), QStringLiteral("ACTION_CARE_water"),
                                       QStringLiteral("🧋 提醒喝水"), QStringLiteral("ACTION_CARE_charge"),
                                       QStringLiteral("⚡️ 快去充电"), QStringLiteral("ACTION_CARE_goodnight"),
                                       QStringLiteral("🌙 说声晚安")}));
  EXPECT_EQ(sent.hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));
}

// Covers a centre built with a connector instead of a connection. Reads, requests and removals
// made before start() have to be kept and then take effect together.
TEST_F(FreedesktopNotificationCenterTest, ACentreStartedLaterAnswersAndSendsWhatWaitedForTheStart) {
  startServer();
  int connects = 0;
  // The connector counts its calls, which shows that the bus is opened by start() and not by the
  // constructor or by the calls made before it.
  FreedesktopNotificationCenter later(clock_, &lifecycle_, FreedesktopNotificationCenter::BusConnector([&] {
                                        ++connects;
                                        return bus_.connect(QStringLiteral("later"));
                                      }));
  auto status = std::make_shared<std::optional<NotificationAuthorizationStatus>>();
  auto reading = later.authorizationStatus().then([status](NotificationAuthorizationStatus s) { *status = s; });
  later.add(request(QStringLiteral("duovella.care.1"), QStringLiteral("小满"), QStringLiteral("抱抱"), QString(), 0));
  later.add(request(QStringLiteral("duovella.care.2"), QStringLiteral("小满"), QStringLiteral("晚安"), QString(), 0));
  // Withdraws the second request before anything was sent, so only the body of the first may reach
  // the server after the start.
  later.removeDeliveredNotifications({QStringLiteral("duovella.care.2")});
  // Both requests have a delay of 0 and are overdue after this step, so the empty list below shows
  // that the missing start holds them back and not the clock.
  clock_.advance(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(connects, 0);
  EXPECT_FALSE(status->has_value()) << "the permission read waits for the start";
  EXPECT_TRUE(service_.notified.isEmpty());

  later.start();
  // The second call must not connect again, which the count of 1 confirms.
  later.start();
  EXPECT_EQ(connects, 1);
  // Moves no time, but lets the requests that are already due fire.
  clock_.advance(0);
  ASSERT_TRUE(pumpUntil([&] { return status->has_value() && service_.notified.size() == 1; }));
  EXPECT_EQ(**status, NotificationAuthorizationStatus::authorized);
  EXPECT_EQ(service_.notified[0].body, QStringLiteral("抱抱"));
}

// The due time is fixed when add() is called. With delays of 5 and 1 seconds and a start at 3, one
// request is already overdue and the other has 2 seconds left, not 5.
TEST_F(FreedesktopNotificationCenterTest, ARequestMadeBeforeTheStartKeepsTheDueTimeItWasMadeWith) {
  startServer();
  FreedesktopNotificationCenter later(clock_, &lifecycle_, FreedesktopNotificationCenter::BusConnector([&] {
                                        return bus_.connect(QStringLiteral("later"));
                                      }));
  // The request with the longer delay is added first, so the sending order checked below follows
  // the due times and not the order of the add() calls.
  later.add(
      request(QStringLiteral("duovella.care.late"), QStringLiteral("小满"), QStringLiteral("晚安"), QString(), 5));
  later.add(
      request(QStringLiteral("duovella.care.past"), QStringLiteral("小满"), QStringLiteral("抱抱"), QString(), 1));
  clock_.advance(3);
  later.start();

  // Due while the centre waited: sent at once.
  clock_.advance(0);
  ASSERT_TRUE(pumpUntil([&] { return service_.notified.size() == 1; }));
  EXPECT_EQ(service_.notified[0].body, QStringLiteral("抱抱"));

  // Due five seconds after it was made, two after the start.
  clock_.advance(1.9);
  QCoreApplication::processEvents();
  EXPECT_EQ(service_.notified.size(), 1);
  clock_.advance(0.1);
  ASSERT_TRUE(pumpUntil([&] { return service_.notified.size() == 2; }));
  EXPECT_EQ(service_.notified[1].body, QStringLiteral("晚安"));
}

// With no bus at all the pending read must still be answered, and with notDetermined. A bus that
// merely lacks the service reads as denied, as a later test checks.
TEST_F(FreedesktopNotificationCenterTest, ACentreStartedWithoutABusReadsAsNotDetermined) {
  FreedesktopNotificationCenter later(clock_, &lifecycle_, FreedesktopNotificationCenter::BusConnector([] {
                                        // Looking up a name under which no connection was
                                        // registered yields a disconnected QDBusConnection, so
                                        // this stands for a failed connect without any waiting.
                                        return QDBusConnection(QStringLiteral("no-bus-here"));
                                      }));
  auto status = std::make_shared<std::optional<NotificationAuthorizationStatus>>();
  auto reading = later.authorizationStatus().then([status](NotificationAuthorizationStatus s) { *status = s; });
  later.start();
  ASSERT_TRUE(pumpUntil([&] { return status->has_value(); }));
  EXPECT_EQ(**status, NotificationAuthorizationStatus::notDetermined);
}

TEST_F(FreedesktopNotificationCenterTest, ANotificationWithoutCategoryHasOnlyTheClickAction) {
  startServer();
  deliver(request(QStringLiteral("duovella.receipt.1"), QStringLiteral("已回复 小满"), QStringLiteral("⌚️"),
                  QString()));
  EXPECT_EQ(service_.notified[0].actions, (QStringList{QStringLiteral("default"), QString()}));
}

// Points XDG_DATA_HOME and XDG_DATA_DIRS at folders of the test's own while it lives.
class IconThemeFolders {
 public:
  // The old values are saved in the initializer list, before the body overwrites the variables.
  // Whether each was set is kept apart from its value, so the destructor can tell an unset
  // variable from an empty one.
  IconThemeFolders()
      : previousHome_(qgetenv("XDG_DATA_HOME")),
        previousDirs_(qgetenv("XDG_DATA_DIRS")),
        hadHome_(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
        hadDirs_(qEnvironmentVariableIsSet("XDG_DATA_DIRS")) {
    qputenv("XDG_DATA_HOME", home().toUtf8());
    // Two system folders in search order, so a test can install an icon in the second and show
    // that the search does not stop at the first.
    qputenv("XDG_DATA_DIRS", (system(0) + QLatin1Char(':') + system(1)).toUtf8());
  }
  // A variable that was not set before is removed again rather than set to an empty value, so
  // later tests in this process see the environment unchanged.
  ~IconThemeFolders() {
    if (hadHome_)
      qputenv("XDG_DATA_HOME", previousHome_);
    else
      qunsetenv("XDG_DATA_HOME");
    if (hadDirs_)
      qputenv("XDG_DATA_DIRS", previousDirs_);
    else
      qunsetenv("XDG_DATA_DIRS");
  }

  QString home() const { return root_.filePath(QStringLiteral("home")); }
  QString system(int index) const { return root_.filePath(QStringLiteral("system%1").arg(index)); }
  // A folder with a space, as a build tree may have.
  QString buildTree() const { return root_.filePath(QStringLiteral("Tevi build")); }

  // Creates the missing parent folders and reports success only once bytes were written. The
  // content is the same even for a path ending in png, because the icon search under test goes by
  // the file's place and name.
  static bool put(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("<svg/>") > 0;
  }

 private:
  // Declared first so that it exists before the constructor body builds paths from it. The folder
  // and everything put into it are deleted with this object.
  QTemporaryDir root_;
  QByteArray previousHome_;
  QByteArray previousDirs_;
  bool hadHome_;
  bool hadDirs_;
};

TEST_F(FreedesktopNotificationCenterTest, AnIconThatIsNotInstalledIsSentAsTheFileOfTheBuildTree) {
  startServer();
  IconThemeFolders folders;
  const QString uninstalled = folders.buildTree() + QStringLiteral("/packaging/com.ruvo.duovella.svg");
  ASSERT_TRUE(IconThemeFolders::put(uninstalled));
  // The expected value is a URI, so the space in the folder name must be encoded: Tevi build
  // becomes Tevi%20build. The replacement works on the temporary string returned by buildTree().
  const QString uninstalledUri = QStringLiteral("file://") +
                                 folders.buildTree().replace(QLatin1Char(' '), QStringLiteral("%20")) +
                                 QStringLiteral("/packaging/com.ruvo.duovella.svg");
  client_->setUninstalledIconFile(uninstalled);

  // The steps build on each other: a file installed in one stays for those that follow, so their
  // order is part of the test.
  struct Step {
    const char* what;
    QString install;  // a file to install first, if any
    QString expectedIcon;
  };
  const Step steps[] = {
      {"nothing installed", QString(), uninstalledUri},
      // A scalable icon in a later system folder, as `cmake --install` to /usr/local puts it.
      {"installed in a system folder",
       folders.system(1) + QStringLiteral("/icons/hicolor/scalable/apps/com.ruvo.duovella.svg"),
       QStringLiteral("com.ruvo.duovella")},
  };
  int sent = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (!step.install.isEmpty()) {
      ASSERT_TRUE(IconThemeFolders::put(step.install));
    }
    // Each step sends through the same client, so a changed icon shows that the installed files
    // are looked up again for each notification and not remembered from the first.
    deliver(request(QStringLiteral("duovella.alert.stress"), QStringLiteral("A"), QStringLiteral("b")));
    ASSERT_EQ(service_.notified.size(), ++sent);
    EXPECT_EQ(service_.notified.constLast().appIcon, step.expectedIcon);
  }

  // A sized icon in the user's own folder counts too; without any file only the name is left.
  QDir(folders.system(1)).removeRecursively();
  EXPECT_EQ(FreedesktopNotificationCenter::appIcon(QStringLiteral("com.ruvo.duovella"), uninstalled), uninstalledUri);
  ASSERT_TRUE(
      IconThemeFolders::put(folders.home() + QStringLiteral("/icons/hicolor/48x48/apps/com.ruvo.duovella.png")));
  EXPECT_EQ(FreedesktopNotificationCenter::appIcon(QStringLiteral("com.ruvo.duovella"), uninstalled),
            QStringLiteral("com.ruvo.duovella"));
  // After this neither installed icon is left, and the fallback path passed below does not exist
  // either, so the plain name is the only possible answer.
  QDir(folders.home()).removeRecursively();
  EXPECT_EQ(FreedesktopNotificationCenter::appIcon(QStringLiteral("com.ruvo.duovella"),
                                                   uninstalled + QStringLiteral(".gone")),
            QStringLiteral("com.ruvo.duovella"));
  // Another app's icon does not count as ours.
  ASSERT_TRUE(
      IconThemeFolders::put(folders.system(0) + QStringLiteral("/icons/hicolor/scalable/apps/org.example.other.svg")));
  EXPECT_EQ(FreedesktopNotificationCenter::appIcon(QStringLiteral("com.ruvo.duovella"), uninstalled), uninstalledUri);
}

// Three requests are sent but only two stay visible. The battery request sent last carries the id
// of the first one, while the stress request in between has its own identifier and replaces
// nothing.
TEST_F(FreedesktopNotificationCenterTest, ANewerRequestWithTheSameIdentifierReplacesTheOlder) {
  startServer();
  deliver(request(QStringLiteral("duovella.alert.battery"), QStringLiteral("A"), QStringLiteral("first")));
  deliver(request(QStringLiteral("duovella.alert.stress"), QStringLiteral("A"), QStringLiteral("other")));
  deliver(request(QStringLiteral("duovella.alert.battery"), QStringLiteral("A"), QStringLiteral("second")));

  ASSERT_EQ(service_.notified.size(), 3);
  EXPECT_EQ(service_.notified[1].replacesId, 0u);
  EXPECT_EQ(service_.notified[2].replacesId, service_.notified[0].id);
  EXPECT_EQ(service_.shown.size(), 2);
}

// Both requests fire in one clock step, before any reply from the server has been handled. The
// second can carry the first one's id only after that reply has come, so it has to wait for it.
TEST_F(FreedesktopNotificationCenterTest, TwoRequestsDueTogetherStillShowAsOne) {
  startServer();
  client_->add(
      request(QStringLiteral("duovella.care.hug.1"), QStringLiteral("A"), QStringLiteral("first"), kCategory, 0));
  client_->add(
      request(QStringLiteral("duovella.care.hug.1"), QStringLiteral("A"), QStringLiteral("second"), kCategory, 0));
  clock_.runDue();
  // Both calls are expected: the newer request does not cancel the older one, it replaces it on
  // the server.
  ASSERT_TRUE(pumpUntil([&] { return service_.notified.size() == 2; }));
  EXPECT_EQ(service_.notified[1].body, QStringLiteral("second"));
  EXPECT_EQ(service_.notified[1].replacesId, service_.notified[0].id);
  EXPECT_EQ(service_.shown.size(), 1);
}

TEST_F(FreedesktopNotificationCenterTest, RemovingByIdentifierClosesOnlyThatNotification) {
  startServer();
  deliver(request(QStringLiteral("duovella.alert.stress"), QStringLiteral("A"), QStringLiteral("s")));
  deliver(request(QStringLiteral("duovella.alert.battery"), QStringLiteral("A"), QStringLiteral("b")));
  deliver(request(QStringLiteral("duovella.care.hug.7"), QStringLiteral("A"), QStringLiteral("c")));
  const uint stress = *client_->serverIdFor(QStringLiteral("duovella.alert.stress"));
  const uint battery = *client_->serverIdFor(QStringLiteral("duovella.alert.battery"));

  // The last identifier was never shown. It must be skipped without an extra close call and
  // without disturbing the two real ones.
  client_->removeDeliveredNotifications(
      {QStringLiteral("duovella.alert.stress"), QStringLiteral("duovella.alert.battery"), QStringLiteral("unknown")});
  ASSERT_TRUE(pumpUntil([&] { return service_.closed.size() == 2; }));
  // Compared as sets, so the test does not depend on the order in which the two are closed.
  EXPECT_EQ(QSet<uint>(service_.closed.begin(), service_.closed.end()), (QSet<uint>{stress, battery}));
  EXPECT_FALSE(client_->serverIdFor(QStringLiteral("duovella.alert.stress")));
  EXPECT_TRUE(client_->serverIdFor(QStringLiteral("duovella.care.hug.7")));

  // Shown again later, it is a new notification rather than a replacement of the closed one.
  deliver(request(QStringLiteral("duovella.alert.stress"), QStringLiteral("A"), QStringLiteral("again")));
  EXPECT_EQ(service_.notified.last().replacesId, 0u);
}

// The removal comes right after the send with no event loop run in between, so the client does not
// know the server's id yet. It has to remember the removal and close the notification when the
// reply brings the id.
TEST_F(FreedesktopNotificationCenterTest, RemovedWhileTheServerIsStillAnsweringItIsClosedOnceShown) {
  startServer();
  client_->add(
      request(QStringLiteral("duovella.alert.stress"), QStringLiteral("A"), QStringLiteral("s"), kCategory, 0));
  clock_.runDue();
  client_->removeDeliveredNotifications({QStringLiteral("duovella.alert.stress")});
  ASSERT_TRUE(pumpUntil([&] { return service_.closed.size() == 1; }));
  ASSERT_EQ(service_.notified.size(), 1);
  EXPECT_EQ(service_.closed[0], service_.notified[0].id);
  EXPECT_FALSE(client_->serverIdFor(QStringLiteral("duovella.alert.stress")));
}

// Here the server answers a replacement with a fresh id and leaves the old notification up. The
// client has to notice the different id and close the old one itself, leaving only the second
// visible.
TEST_F(FreedesktopNotificationCenterTest, KeepsOneNotificationPerIdentifierOnAServerThatDoesNotReplace) {
  service_.ignoresReplacement = true;
  startServer();
  deliver(request(QStringLiteral("duovella.alert.battery"), QStringLiteral("A"), QStringLiteral("first")));
  deliver(request(QStringLiteral("duovella.alert.battery"), QStringLiteral("A"), QStringLiteral("second")));
  ASSERT_TRUE(pumpUntil([&] { return service_.closed.size() == 1; }));
  EXPECT_EQ(service_.closed[0], service_.notified[0].id);
  EXPECT_EQ(service_.shown, QSet<uint>{service_.notified[1].id});
  EXPECT_EQ(client_->serverIdFor(QStringLiteral("duovella.alert.battery")), service_.notified[1].id);
}

TEST_F(FreedesktopNotificationCenterTest, ANotificationClosedByTheServerIsForgotten) {
  startServer();
  deliver(request(QStringLiteral("duovella.alert.stress"), QStringLiteral("A"), QStringLiteral("s")));
  const uint id = *client_->serverIdFor(QStringLiteral("duovella.alert.stress"));
  // Both arguments of the signal are unsigned, which is why they are wrapped from uint values.
  // Plain int arguments would give the signal another signature.
  emitSignal(server_, QStringLiteral("NotificationClosed"), {QVariant::fromValue(id), QVariant::fromValue(2u)});
  ASSERT_TRUE(pumpUntil([&] { return !client_->serverIdFor(QStringLiteral("duovella.alert.stress")); }));
}

// One server with its capabilities, the body a request is made with and the body that must arrive.
// The name becomes the test's suffix, where GoogleTest accepts only letters, digits and
// underscores.
struct MarkupCase {
  const char* name;
  QStringList capabilities;
  QString body;
  QString sentBody;
};

class NotificationMarkupTest : public FreedesktopNotificationCenterTest,
                               public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(NotificationMarkupTest, EscapesPartnerTextOnlyWhereTheServerReadsMarkup) {
  // Set before the server starts, since the client keeps the capabilities it has read and would
  // not see a later change.
  service_.capabilities = GetParam().capabilities;
  startServer();
  const QString title = QStringLiteral("<b>Bo & Li</b>");
  deliver(request(QStringLiteral("duovella.care.hug.1"), title, GetParam().body));
  EXPECT_EQ(service_.notified[0].body, GetParam().sentBody);
  EXPECT_EQ(service_.notified[0].summary, title);  // the summary is plain text on every server
  // The server's capabilities are remembered, not used up by the first notification.
  deliver(request(QStringLiteral("duovella.care.hug.2"), title, GetParam().body));
  ASSERT_EQ(service_.notified.size(), 2);
  EXPECT_EQ(service_.notified[1].body, GetParam().sentBody);
}

// Escaping depends on body-markup alone. With it, angle brackets and ampersands are replaced while
// quotes stay as they are; without it the text goes out untouched. The last case holds text that
// already looks escaped: its ampersand is escaped once more, so the reader sees exactly the
// characters that were written.
INSTANTIATE_TEST_SUITE_P(
    Servers, NotificationMarkupTest,
    ::testing::Values(
        MarkupCase{"markup",
                   {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")},
                   QStringLiteral("<a href=\"x\">抱抱</a> & <img src=/etc/passwd>"),
                   QStringLiteral("&lt;a href=\"x\"&gt;抱抱&lt;/a&gt; &amp; &lt;img src=/etc/passwd&gt;")},
        MarkupCase{"plain",
                   {QStringLiteral("body")},
                   QStringLiteral("<i>抱抱</i> & 晚安"),
                   QStringLiteral("<i>抱抱</i> & 晚安")},
        MarkupCase{"entities",
                   {QStringLiteral("body-markup")},
                   QStringLiteral("&amp; already"),
                   QStringLiteral("&amp;amp; already")}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty delivered value means the key must not reach the delegate at all.
struct ActionCase {
  const char* name;
  QString key;
  std::optional<QString> delivered;
};

class NotificationActionTest : public FreedesktopNotificationCenterTest,
                               public ::testing::WithParamInterface<ActionCase> {};

// Signals from one sender arrive in order, so once the hug action has been seen, the case's own
// action has been handled or dropped. A new case must not use the hug key itself, or the wait
// would end at the wrong signal.
TEST_P(NotificationActionTest, AnInvokedActionReachesTheDelegate) {
  startServer();
  deliver(request(QStringLiteral("duovella.alert.stress"), QStringLiteral("小满"), QStringLiteral("s")));
  const uint id = *client_->serverIdFor(QStringLiteral("duovella.alert.stress"));
  emitSignal(server_, QStringLiteral("ActionInvoked"), {QVariant::fromValue(id), GetParam().key});
  // A second, known action follows, so the test knows when the first has been handled.
  emitSignal(server_, QStringLiteral("ActionInvoked"), {QVariant::fromValue(id), QStringLiteral("ACTION_CARE_hug")});
  ASSERT_TRUE(pumpUntil([&] {
    return !delegate_.responses.isEmpty() && delegate_.responses.last().actionIdentifier == "ACTION_CARE_hug";
  }));

  // A delivered key gives two responses, with the original request attached to the first. A
  // dropped key leaves only the hug action that marks the end.
  if (GetParam().delivered) {
    ASSERT_EQ(delegate_.responses.size(), 2);
    EXPECT_EQ(delegate_.responses[0].actionIdentifier, *GetParam().delivered);
    EXPECT_EQ(delegate_.responses[0].notification.identifier, QStringLiteral("duovella.alert.stress"));
    EXPECT_EQ(delegate_.responses[0].notification.content.title, QStringLiteral("小满"));
  } else {
    EXPECT_EQ(delegate_.responses.size(), 1);
  }
}

// Button keys pass through unchanged, while default is translated to the centre's own identifier
// for a click. A key that the category never offered and an empty key are both dropped.
INSTANTIATE_TEST_SUITE_P(
    Keys, NotificationActionTest,
    ::testing::Values(ActionCase{"care", QStringLiteral("ACTION_CARE_water"), QStringLiteral("ACTION_CARE_water")},
                      ActionCase{"click", QStringLiteral("default"), NotificationResponse::kDefaultActionIdentifier},
                      ActionCase{"notOffered", QStringLiteral("ACTION_CARE_kiss"), std::nullopt},
                      ActionCase{"empty", QString(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreedesktopNotificationCenterTest, AClickOnTheBodyOpensTheAppAndAButtonDoesNot) {
  startServer();
  int opened = 0;
  // Counts the signal that tells the app to come forward, separately from the responses the
  // delegate receives, since a button is expected to cause only the latter.
  QObject::connect(client_.get(), &NotificationCenter::openedFromNotification, [&] { ++opened; });
  deliver(request(QStringLiteral("duovella.care.hug.1"), QStringLiteral("小满"), QStringLiteral("抱抱")));
  const uint id = *client_->serverIdFor(QStringLiteral("duovella.care.hug.1"));

  emitSignal(server_, QStringLiteral("ActionInvoked"), {QVariant::fromValue(id), QStringLiteral("ACTION_CARE_hug")});
  ASSERT_TRUE(pumpUntil([&] { return delegate_.responses.size() == 1; }));
  EXPECT_EQ(opened, 0);

  // The same id is used again after the button, so an invoked action must not make the client
  // forget the notification.
  emitSignal(server_, QStringLiteral("ActionInvoked"), {QVariant::fromValue(id), QStringLiteral("default")});
  ASSERT_TRUE(pumpUntil([&] { return opened == 1; }));
  // The reply handling still sees the click, as it did before.
  ASSERT_EQ(delegate_.responses.size(), 2);
  EXPECT_EQ(delegate_.responses[1].actionIdentifier, NotificationResponse::kDefaultActionIdentifier);
}

// Three signals are sent, but only the last has both the right sender and a known id. The impostor
// uses the correct id, so the sender alone must rule it out.
TEST_F(FreedesktopNotificationCenterTest, IgnoresActionsForUnknownIdsAndFromOtherSenders) {
  startServer();
  deliver(request(QStringLiteral("duovella.alert.stress"), QStringLiteral("A"), QStringLiteral("s")));
  const uint id = *client_->serverIdFor(QStringLiteral("duovella.alert.stress"));

  QDBusConnection impostor = bus_.connect(QStringLiteral("impostor"));
  emitSignal(impostor, QStringLiteral("ActionInvoked"), {QVariant::fromValue(id), QStringLiteral("ACTION_CARE_hug")});
  // A round trip through the bus daemon: the impostor's signal has been routed before the server's below.
  impostor.interface()->isServiceRegistered(FreedesktopNotificationCenter::kService);
  emitSignal(server_, QStringLiteral("ActionInvoked"), {QVariant::fromValue(id + 100), QStringLiteral("default")});
  emitSignal(server_, QStringLiteral("ActionInvoked"), {QVariant::fromValue(id), QStringLiteral("default")});

  ASSERT_TRUE(pumpUntil([&] { return !delegate_.responses.isEmpty(); }));
  // Runs what is still queued, so that a wrongly accepted signal would raise the count above one
  // before it is checked.
  QCoreApplication::processEvents();
  ASSERT_EQ(delegate_.responses.size(), 1);
  EXPECT_EQ(delegate_.responses[0].actionIdentifier, NotificationResponse::kDefaultActionIdentifier);
}

// Walks through three requests: one in front without sound, one in front that the delegate hides,
// and one in the background.
TEST_F(FreedesktopNotificationCenterTest, InFrontTheDelegateDecidesHowItShows) {
  startServer();
  lifecycle_.setApplicationState(ApplicationState::active);
  // Sound is left out of the options, which has to reach the server as the suppress-sound hint.
  delegate_.presentation = NotificationPresentationOption::list | NotificationPresentationOption::banner;
  deliver(request(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("quiet")));
  EXPECT_EQ(delegate_.presented, QStringList{QStringLiteral("a")});
  EXPECT_TRUE(service_.notified[0].hints.value(QStringLiteral("suppress-sound")).toBool());

  delegate_.presentation = {};
  // deliver() cannot be used here, because it waits for a server id that a hidden notification
  // never gets.
  client_->add(request(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("hidden")));
  clock_.advance(0.5);
  EXPECT_EQ(delegate_.presented, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

  // In the background the delegate is not asked and the notification shows with its sound.
  lifecycle_.setApplicationState(ApplicationState::background);
  deliver(request(QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("background"), kCategory, 0));
  EXPECT_EQ(delegate_.presented.size(), 2);
  EXPECT_FALSE(client_->serverIdFor(QStringLiteral("b")));
  // The hidden request was made before this last one, so a count of two shows that it was never
  // sent and not just late.
  ASSERT_EQ(service_.notified.size(), 2);
  EXPECT_EQ(service_.notified[1].hints.value(QStringLiteral("sound-name")).toString(),
            QStringLiteral("message-new-instant"));
}

TEST_F(FreedesktopNotificationCenterTest, WithTheServiceRunningNotificationsAreAllowed) {
  startServer();
  EXPECT_EQ(finish(client_->authorizationStatus()), NotificationAuthorizationStatus::authorized);
  const auto answer = finish(client_->requestAuthorization(NotificationAuthorizationOption::alert |
                                                           NotificationAuthorizationOption::sound |
                                                           NotificationAuthorizationOption::badge));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->granted);
  EXPECT_FALSE(answer->error);
}

// With a bus but no service the status reads denied, and asking for permission returns an error. A
// request that falls due in this state is lost: it is not kept and sent once the service appears.
TEST_F(FreedesktopNotificationCenterTest, WithoutTheServiceRequestsAreDroppedUntilItStarts) {
  EXPECT_EQ(finish(client_->authorizationStatus()), NotificationAuthorizationStatus::denied);
  const auto answer = finish(client_->requestAuthorization(NotificationAuthorizationOption::alert));
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->granted);
  EXPECT_TRUE(answer->error);

  client_->add(request(QStringLiteral("dropped"), QStringLiteral("A"), QStringLiteral("x"), kCategory, 0));
  clock_.runDue();
  // One more round trip: the dropped request's own call has been answered by now.
  EXPECT_EQ(finish(client_->authorizationStatus()), NotificationAuthorizationStatus::denied);

  startServer();
  deliver(request(QStringLiteral("shown"), QStringLiteral("A"), QStringLiteral("y"), kCategory, 0));
  // Only the request made after the server started may be there. A retried earlier request would
  // add a second entry or come first with the body x.
  ASSERT_EQ(service_.notified.size(), 1);
  EXPECT_EQ(service_.notified[0].body, QStringLiteral("y"));
}

// Stands outside the fixture, so no daemon is started. Each call on the centre has to finish
// without a connection, and the status reads notDetermined because there is no bus to ask.
TEST(FreedesktopNotificationCenterNoBusTest, WithoutABusNothingBlocksAndNothingIsSent) {
  ManualClock clock;
  AppLifecycle lifecycle;
  FreedesktopNotificationCenter center(
      clock, &lifecycle,
      QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/duovella-bus"), QStringLiteral("nobus")));
  EXPECT_EQ(finish(center.authorizationStatus()), NotificationAuthorizationStatus::notDetermined);
  const auto answer = finish(center.requestAuthorization(NotificationAuthorizationOption::alert));
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->granted);
  center.add(request(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("x"), QString(), 0));
  // The request is discarded in add() instead of being scheduled, so no timer remains that would
  // later try to send it.
  EXPECT_EQ(clock.pendingCount(), 0);
  center.removeDeliveredNotifications({QStringLiteral("a")});
  // Qt keeps named connections in a process-wide registry, so the name is released here for any
  // later use.
  QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
}

}  // namespace
}  // namespace duovella

#include "NotificationCenterDBusTest.moc"
