// The care-notification card over the phone's care service and its scripted notification centre:
// the permission chip or button, the permission request's answers, and the two alert switches.

#include <gtest/gtest.h>

#include "platform/NotificationCenter.h"
#include "screen_support/ScreenPhone.h"
#include "services/CareNotificationService.h"

namespace duovella {
namespace {

using testing::ScreenPhone;

// The card reads `App.careService`, and the tests drive the same service through
// `phone.ui().careService()`, so a change made in C++ has to reach these bindings.
const QString kCard = QStringLiteral(R"QML(
import QtQuick
import Duovella
Rectangle {
    color: Theme.canvasBase
    CareNotificationSettingsCard {
        objectName: "card"
        x: 18
        y: 40
        width: parent.width - 36
        careService: App.careService
    }
})QML");

// A null item counts as not shown, so an expectation of false also passes when the card does not
// create the item at all. `isVisible()` is already false when an ancestor is hidden.
bool shown(QQuickItem* item) { return item && item->isVisible(); }

TEST(CareCardViewTest, PermittedShowsTheChipAndNoButton) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  // Set before the card loads, so its first evaluation sees the permission; the second half of the
  // test covers a change while the card is on screen.
  phone.ui().careService()->setIsAuthorized(true);
  ASSERT_TRUE(phone.load(kCard));
  EXPECT_TRUE(shown(phone.find("notificationChip")));
  EXPECT_FALSE(shown(phone.find("notificationPermissionButton")));

  // Permission withdrawn in the system settings: the button returns at the next re-read.
  phone.ui().careService()->setIsAuthorized(false);
  phone.settle();
  EXPECT_FALSE(shown(phone.find("notificationChip")));
  EXPECT_TRUE(shown(phone.find("notificationPermissionButton")));
  const QStringList collected = warnings.take();
  EXPECT_TRUE(collected.isEmpty()) << collected.join("\n").toStdString();
}

TEST(CareCardViewTest, PermissionButtonAsksAndFollowsTheAnswer) {
  // The "failed" row scripts `true` together with an error and still expects no authorization: an
  // error outweighs the granted flag.
  struct Case {
    const char* answer;
    NotificationAuthorizationAnswer scripted;
    bool authorized;
  } cases[] = {
      {"allowed", {true, std::nullopt}, true},
      {"refused", {false, std::nullopt}, false},
      {"failed", {true, QStringLiteral("The request failed")}, false},
  };
  // A new phone per row keeps the permission and the request log apart, so the count of one below
  // belongs to this row's click.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    testing::WarningCollector warnings;
    ScreenPhone phone;
    // Scripted before the click, because the click is what sends the request that consumes the
    // answer.
    phone.fake().notifications().setAuthorizationAnswer(c.scripted);
    ASSERT_TRUE(phone.load(kCard));
    ASSERT_TRUE(shown(phone.find("notificationPermissionButton")));
    phone.click(phone.find("notificationPermissionButton"));
    phone.settle();

    const auto& requests = phone.fake().notifications().authorizationRequests();
    ASSERT_EQ(requests.size(), 1);
    // The whole option set is compared, so an extra option fails the test just as a missing one
    // does.
    EXPECT_EQ(requests[0], NotificationAuthorizationOption::alert | NotificationAuthorizationOption::sound |
                               NotificationAuthorizationOption::badge);
    EXPECT_EQ(phone.ui().careService()->isAuthorized(), c.authorized);
    EXPECT_EQ(shown(phone.find("notificationChip")), c.authorized);
    EXPECT_EQ(shown(phone.find("notificationPermissionButton")), !c.authorized);
    const QStringList collected = warnings.take();
    EXPECT_TRUE(collected.isEmpty()) << collected.join("\n").toStdString();
  }
}

TEST(CareCardViewTest, SwitchesWriteTheServiceAndPersistWhileNotificationsAreOff) {
  testing::WarningCollector warnings;
  ScreenPhone phone;
  CareNotificationService& care = *phone.ui().careService();
  // The switches must work without the permission, so the test stops here if the phone starts out
  // authorized.
  ASSERT_FALSE(care.isAuthorized());
  ASSERT_TRUE(phone.load(kCard));
  QQuickItem* stress = phone.find("stressAlertSwitch");
  QQuickItem* battery = phone.find("batteryAlertSwitch");
  ASSERT_TRUE(stress && battery);
  // On by default.
  EXPECT_TRUE(stress->property("checked").toBool());
  EXPECT_TRUE(battery->property("checked").toBool());

  // One click turns stress off and must leave battery on, which shows that each switch writes its
  // own setting.
  phone.click(stress);
  EXPECT_FALSE(care.stressAlertsEnabled());
  EXPECT_TRUE(care.batteryAlertsEnabled());
  EXPECT_FALSE(stress->property("checked").toBool());
  phone.click(battery);
  EXPECT_FALSE(care.batteryAlertsEnabled());
  phone.click(battery);
  EXPECT_TRUE(care.batteryAlertsEnabled());

  // The service's own changes show on the switches.
  care.setStressAlertsEnabled(true);
  phone.settle();
  EXPECT_TRUE(stress->property("checked").toBool());
  // Stress has now gone on, off, on, off, and battery on, off, on. They end on different values,
  // so swapped preference keys would fail the checks below.
  phone.click(stress);

  // Stored for the next launch.
  phone.fake().relaunchPreferences();
  EXPECT_EQ(phone.fake().preferences().boolean(CareNotificationService::kStressAlertsEnabledKey), false);
  EXPECT_EQ(phone.fake().preferences().boolean(CareNotificationService::kBatteryAlertsEnabledKey), true);
  const QStringList collected = warnings.take();
  EXPECT_TRUE(collected.isEmpty()) << collected.join("\n").toStdString();
}

}  // namespace
}  // namespace duovella
