/*
 * Checks that WindowActivation brings a hidden, minimised window back to the front for two
 * triggers: a click on a desktop notification and a later launch on the same profile. Each test
 * connects activation_ to the source with follow(), sets the source off from outside, and waits in
 * raised(). The notification test plays the desktop's side itself, with a fake service on a
 * private bus and a clock moved by hand.
 */
#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWindow>

#include "app/AppProcess.h"
#include "app/WindowActivation.h"
#include "platform/AppLifecycle.h"
#include "platform/FakeNotificationServer.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "platform/SingleInstance.h"
#include "platform/testing/ManualClock.h"
#include "support/EventLoop.h"
#include "support/PrivateDBus.h"

namespace duovella {
namespace {

using testing::pumpUntil;

const QString kCategory = QStringLiteral("DUOVELLA_COUPLE_CARD");

// The window as the app leaves it when the user has put it away.
class WindowActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(200, 300);
    // Minimising before hiding leaves both states set, so the window must be shown and also lose
    // its minimised state to count as raised.
    window_.showMinimized();
    window_.hide();
  }
  bool raised() {
    // Showing and activating take effect through window system events, so both are waited for.
    return pumpUntil([&] { return window_.isVisible() && window_.isActive(); });
  }

  QWindow window_;
  // Declared after window_, which it refers to, so it is destroyed first.
  WindowActivation activation_{window_};
};

TEST_F(WindowActivationTest, AClickOnACareNotificationBringsTheWindowToTheFront) {
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Tevi"));
  QGuiApplication::setDesktopFileName(QStringLiteral("com.ruvo.duovella"));
  ::duovella::testing::PrivateDBus bus;
  ASSERT_TRUE(bus.ok());
  ::duovella::testing::FakeNotificationServer service;
  QDBusConnection server = bus.connect(QStringLiteral("server"));
  // The object is exported before the service name is taken, so a client that finds the name also
  // finds the object behind it.
  ASSERT_TRUE(server.registerObject(FreedesktopNotificationCenter::kPath, &service, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(server.registerService(FreedesktopNotificationCenter::kService));

  ManualClock clock;
  AppLifecycle lifecycle{ApplicationState::background};
  FreedesktopNotificationCenter center(clock, &lifecycle, bus.connect(QStringLiteral("app")));
  center.setCategories(
      {NotificationCategory{kCategory, {{QStringLiteral("ACTION_CARE_hug"), QStringLiteral("☁️ 回个抱抱")}}}});
  activation_.follow(center);

  center.add(NotificationRequest{QStringLiteral("duovella.care.hug.1"),
                                 NotificationContent{QStringLiteral("小满"), QStringLiteral("抱抱"), true, kCategory},
                                 0.4});
  // The request is due 0.4 seconds after it is added, and this clock moves only when told to;
  // without this step nothing would be sent.
  clock.advance(0.4);
  // The service's answer carries the id by which the click is matched to this notification, so the
  // click must not be sent before it arrives.
  ASSERT_TRUE(pumpUntil([&] { return center.serverIdFor(QStringLiteral("duovella.care.hug.1")).has_value(); }));
  const auto& sent = service.notified.constFirst();
  EXPECT_EQ(sent.appName, QStringLiteral("Tevi"));
  EXPECT_EQ(sent.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("com.ruvo.duovella"));
  // Under the desktop notification standard, a click on the notification itself is reported as the
  // action named default.
  EXPECT_TRUE(sent.actions.contains(QStringLiteral("default")));
  // Sending a notification must not raise the window; that is left to the click.
  EXPECT_FALSE(window_.isVisible());

  QDBusMessage click = QDBusMessage::createSignal(
      FreedesktopNotificationCenter::kPath, FreedesktopNotificationCenter::kInterface, QStringLiteral("ActionInvoked"));
  // Uses the id that the service gave out, since the signal names its notification by id alone.
  click.setArguments({QVariant::fromValue(sent.id), QStringLiteral("default")});
  server.send(click);
  EXPECT_TRUE(raised());
  EXPECT_FALSE(window_.windowStates().testFlag(Qt::WindowMinimized));
}

TEST_F(WindowActivationTest, ALaterLaunchBringsTheWindowToTheFront) {
  // Made before either instance, because the server name is placed in the current runtime folder.
  const ::duovella::testing::PrivateRuntimeFolder runtime;
  QTemporaryDir profile;
  SingleInstance running(profile.path());
  ASSERT_EQ(running.start(), SingleInstance::Outcome::primary);
  activation_.follow(running);
  SingleInstance later(profile.path());
  EXPECT_EQ(later.start(), SingleInstance::Outcome::handedOver);
  EXPECT_TRUE(raised());
}

}  // namespace
}  // namespace duovella
