/*
 * Drives a CareNotificationService against a fake phone and checks what it leaves there: requests
 * handed to the notification center, presentation options, and the switches, stamps and receipts
 * in the preferences. A typical test feeds partner snapshots to the service, moves the fake clock
 * by hand, then reads the fake's records. Stored stamps link one evaluation to the next, so
 * several tests write or remove them directly to isolate a single rule. The parameterised suites
 * run one test body over tables whose values sit on both sides of the thresholds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/FakePlatform.h"
#include "services/CareNotificationService.h"

namespace duovella {
namespace {

using Service = CareNotificationService;

// Sets only the fields that the alert rules are tested with, so a test that needs a note adds it
// afterwards. The order is stress, variability, battery, charging; the numeric arguments convert
// into one another silently, so swapping two of them would still compile.
VitalSnapshot partner(qint64 stressScore, double hrv, qint64 battery, bool charging) {
  VitalSnapshot snapshot;
  snapshot.id = QStringLiteral("partner");
  snapshot.displayName = QStringLiteral("小满");
  snapshot.stressScore = stressScore;
  snapshot.hrvMilliseconds = hrv;
  snapshot.batteryPercent = battery;
  snapshot.isCharging = charging;
  return snapshot;
}

// Relaxed, full battery: no alert of any kind.
VitalSnapshot calmPartner() { return partner(30, 50, 90, false); }

// Fixture with a service already running on its phone when the test body starts. A test that needs
// a particular phone state at construction cannot use it as it is and builds its own pair, as
// CarePermissionTest does.
class CareNotificationServiceTest : public ::testing::Test {
 protected:
  CareNotificationServiceTest() { service_ = std::make_unique<Service>(phone_); }

  // Lists the identifiers in the order the requests were handed over. This is the log of
  // additions, not the notifications on show: a request that was later replaced or removed stays
  // in it, so two posts under one identifier give two entries.
  QStringList postedIdentifiers() {
    QStringList identifiers;
    for (const NotificationRequest& request : phone_.notifications().addedRequests()) identifiers << request.identifier;
    return identifiers;
  }
  int postedCount(const QString& identifier) { return int(postedIdentifiers().count(identifier)); }

  // The phone must be declared before the service. Members are destroyed in reverse order, so the
  // service goes first and can still reach the phone to give up its delegate role.
  FakePlatform phone_;
  std::unique_ptr<Service> service_;
};

TEST_F(CareNotificationServiceTest, StartsWithBothAlertsOnAndStoresTheDefaults) {
  EXPECT_TRUE(service_->stressAlertsEnabled());
  EXPECT_TRUE(service_->batteryAlertsEnabled());
  // Reading the store directly shows that construction writes the defaults, rather than just
  // falling back on them when a key is absent.
  EXPECT_EQ(phone_.preferences().boolean(Service::kStressAlertsEnabledKey), true);
  EXPECT_EQ(phone_.preferences().boolean(Service::kBatteryAlertsEnabledKey), true);
  // Three hours: 3 * 3600 = 10800 seconds. The cooldown tests below depend on this number.
  EXPECT_EQ(service_->cooldownSeconds(), 10800);
  EXPECT_EQ(phone_.notifications().delegate(), service_.get());
}

TEST_F(CareNotificationServiceTest, ASwitchTurnedOffStaysOffAtTheNextLaunch) {
  service_->setStressAlertsEnabled(false);
  // The old service has to go before the new one is made. Assigning straight away would construct
  // the second while the first is still alive, leaving two services on one phone for a moment.
  // With the first gone, the preferences are the only place the switch can come back from.
  service_.reset();
  phone_.relaunchPreferences();
  service_ = std::make_unique<Service>(phone_);
  EXPECT_FALSE(service_->stressAlertsEnabled());
  EXPECT_TRUE(service_->batteryAlertsEnabled());
}

TEST_F(CareNotificationServiceTest, RegistersOnlyTheCareCategoryWithItsFourButtonsInOrder) {
  const auto& registrations = phone_.notifications().categoryRegistrations();
  // One registration call with one category in it. Both sizes are asserted, not just expected,
  // because the next line indexes into the lists.
  ASSERT_EQ(registrations.size(), 1);
  ASSERT_EQ(registrations[0].size(), 1);
  const NotificationCategory& category = registrations[0][0];
  EXPECT_EQ(category.identifier, QStringLiteral("DUOVELLA_COUPLE_CARD"));
  // List equality compares position by position, so a button that is moved, added or dropped fails
  // the test. The identifiers are spelled out here, which means a rename in the service shows up
  // as well.
  const QList<NotificationAction> expected{
      {QStringLiteral("ACTION_CARE_hug"), QStringLiteral("☁️ 回个抱抱")},
      {QStringLiteral("ACTION_CARE_water"), QStringLiteral("🧋 提醒喝水")},
      {QStringLiteral("ACTION_CARE_charge"), QStringLiteral("⚡️ 快去充电")},
      {QStringLiteral("ACTION_CARE_goodnight"), QStringLiteral("🌙 说声晚安")}};
  EXPECT_EQ(category.actions, expected);
  // The emoji carry their variation selector.
  EXPECT_TRUE(category.actions[0].title.startsWith(QStringLiteral("\u2601\uFE0F")));
  EXPECT_TRUE(category.actions[2].title.startsWith(QStringLiteral("\u26A1\uFE0F")));
}

TEST_F(CareNotificationServiceTest, GoingAwayLeavesNoDanglingDelegate) {
  service_.reset();
  EXPECT_EQ(phone_.notifications().delegate(), nullptr);
}

TEST_F(CareNotificationServiceTest, NotificationsInFrontShowAsBannerWithSoundAndInTheListButNeverBadged) {
  // Plays the arrival of a notification while the app is in front, asking the delegate how to show
  // it. The service registered itself as that delegate when it was constructed.
  const auto options = phone_.notifications().present(NotificationRequest{
      QStringLiteral("duovella.alert.stress"), {QStringLiteral("小满"), QStringLiteral("b"), true, {}}, 0.5});
  ASSERT_TRUE(options);
  // Exact equality is what excludes the badge: an additional flag would make the sets differ,
  // while testing for the three wanted flags alone would let it through.
  EXPECT_EQ(*options, NotificationPresentationOption::sound | NotificationPresentationOption::list |
                          NotificationPresentationOption::banner);
}

struct PermissionCase {
  NotificationAuthorizationStatus status;
  bool authorized;
};

// Derives from the plain parameterised base, not the fixture above, since the permission has to be
// set before the service exists.
class CarePermissionTest : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(CarePermissionTest, ReadsThePermissionAtConstructionAndOnRefresh) {
  FakePlatform phone;
  phone.notifications().setAuthorizationStatus(GetParam().status);
  Service service(phone);
  EXPECT_EQ(service.isAuthorized(), GetParam().authorized);
  // Construction reads the status exactly once. A second read would mean that the service asks
  // again somewhere on its own.
  EXPECT_EQ(phone.notifications().authorizationStatusReads(), 1);

  // Switches to a status with the opposite answer, so a service that kept its first reading would
  // fail. For example, provisional starts as true and becomes denied, hence false; ephemeral
  // starts as false and becomes authorized, hence true.
  phone.notifications().setAuthorizationStatus(GetParam().authorized ? NotificationAuthorizationStatus::denied
                                                                     : NotificationAuthorizationStatus::authorized);
  service.refreshAuthorizationStatus();
  EXPECT_EQ(service.isAuthorized(), !GetParam().authorized);
}

// Only authorized and provisional count as permission. Ephemeral is a granted state on the
// platform, yet the service treats it like an undecided one.
INSTANTIATE_TEST_SUITE_P(Statuses, CarePermissionTest,
                         ::testing::Values(PermissionCase{NotificationAuthorizationStatus::notDetermined, false},
                                           PermissionCase{NotificationAuthorizationStatus::denied, false},
                                           PermissionCase{NotificationAuthorizationStatus::authorized, true},
                                           PermissionCase{NotificationAuthorizationStatus::provisional, true},
                                           PermissionCase{NotificationAuthorizationStatus::ephemeral, false}));

struct StressCase {
  const char* name;
  qint64 score;
  double hrv;
  bool enabled;
  bool alerts;
};

// Adds parameters to the existing fixture. WithParamInterface is used because TestWithParam would
// bring in a second copy of the Test base class.
class StressAlertTest : public CareNotificationServiceTest, public ::testing::WithParamInterface<StressCase> {};

TEST_P(StressAlertTest, AlertsOnlyForAHighScoreBackedByData) {
  service_->setStressAlertsEnabled(GetParam().enabled);
  // Battery at 90 and not charging keeps the battery rule quiet, so the outcome depends on the
  // stress rule alone.
  service_->evaluatePartnerCareAlerts(partner(GetParam().score, GetParam().hrv, 90, false));
  EXPECT_EQ(postedCount(Service::kStressAlertIdentifier), GetParam().alerts ? 1 : 0);
  // The stamp must exist exactly when an alert went out. A stamp without an alert would start a
  // cooldown for something the user never got.
  EXPECT_EQ(phone_.preferences().contains(Service::kLastStressAlertKey), GetParam().alerts);
}

// Both limits are exclusive: a score of 76 alerts and 75 does not, a variability of 1.1 is
// accepted as data and 1.0 is not. The case names become part of the test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, StressAlertTest,
                         ::testing::Values(StressCase{"score76", 76, 1.1, true, true},
                                           StressCase{"score75", 75, 40, true, false},
                                           StressCase{"noVariabilityData", 90, 0, true, false},
                                           StressCase{"variabilityExactlyOne", 90, 1.0, true, false},
                                           StressCase{"switchedOff", 90, 40, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CareNotificationServiceTest, TheStressAlertCarriesThePartnerNameAndTheCareCategory) {
  // A denied permission does not stop the service from handing the request over or from writing
  // the stamp.
  phone_.notifications().setAuthorizationStatus(NotificationAuthorizationStatus::denied);
  service_->evaluatePartnerCareAlerts(partner(88, 20, 90, false));
  ASSERT_EQ(phone_.notifications().addedRequests().size(), 1);
  const NotificationRequest& request = phone_.notifications().addedRequests()[0];
  EXPECT_EQ(request, (NotificationRequest{
                         QStringLiteral("duovella.alert.stress"),
                         {QStringLiteral("小满"), QStringLiteral("🫂 状态有点累，给 TA 送个抱抱吧"), true,
                          QStringLiteral("DUOVELLA_COUPLE_CARD")},
                         0.5}));
  // Written before the request is handed over, whatever the permission.
  EXPECT_EQ(phone_.preferences().number(Service::kLastStressAlertKey), phone_.clock().now().unixSeconds());
}

// One kind of alert with everything the shared cooldown tests need to follow it. The alarming
// snapshot must trip its own rule and no other, because those tests also count the notifications
// on show.
struct AlertKind {
  const char* name;
  VitalSnapshot alarming;
  QString identifier;
  QString stampKey;
};

class AlertCooldownTest : public CareNotificationServiceTest, public ::testing::WithParamInterface<AlertKind> {};

TEST_P(AlertCooldownTest, AlertsAgainOnlyOnceThreeHoursHavePassed) {
  const AlertKind& kind = GetParam();
  service_->evaluatePartnerCareAlerts(kind.alarming);
  // Just short of the cooldown, so this evaluation must stay silent. It must not renew the stamp
  // either: then the next one, a tenth of a second later, would be held back too.
  phone_.clock().advance(10799.9);
  service_->evaluatePartnerCareAlerts(kind.alarming);
  EXPECT_EQ(postedCount(kind.identifier), 1);
  phone_.clock().advance(0.1);  // exactly 10800 s after the first
  service_->evaluatePartnerCareAlerts(kind.alarming);
  EXPECT_EQ(postedCount(kind.identifier), 2);
  EXPECT_EQ(phone_.preferences().number(kind.stampKey), phone_.clock().now().unixSeconds());
  // One entry in the notification list: the newer alert took the older one's place.
  EXPECT_EQ(phone_.notifications().currentNotifications().size(), 1);
}

TEST_P(AlertCooldownTest, TheResetArmsTheAlertAgainAndRemovesTheShownAlerts) {
  const AlertKind& kind = GetParam();
  service_->evaluatePartnerCareAlerts(kind.alarming);
  service_->resetPartnerSessionAlertsAndReceipts();
  // Removing the stamp is what arms the alert again. The evaluation a minute later then finds no
  // cooldown, and the post count reaches 2 because it still includes the alert that was removed
  // from view.
  EXPECT_FALSE(phone_.preferences().contains(kind.stampKey));
  EXPECT_TRUE(phone_.notifications().currentNotifications().isEmpty());
  phone_.clock().advance(60);
  service_->evaluatePartnerCareAlerts(kind.alarming);
  EXPECT_EQ(postedCount(kind.identifier), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AlertCooldownTest,
                         ::testing::Values(AlertKind{"stress", partner(80, 30, 90, false),
                                                     Service::kStressAlertIdentifier, Service::kLastStressAlertKey},
                                           AlertKind{"battery", partner(30, 30, 15, false),
                                                     Service::kBatteryAlertIdentifier, Service::kLastBatteryAlertKey}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stress differs from battery here: a good reading in between does not end the cooldown. The
// alarms at 0 and 120 seconds give one alert, although the partner was calm at 60.
TEST_F(CareNotificationServiceTest, ACalmPartnerNeverClearsTheStressStamp) {
  service_->evaluatePartnerCareAlerts(partner(80, 30, 90, false));
  phone_.clock().advance(60);
  service_->evaluatePartnerCareAlerts(calmPartner());
  phone_.clock().advance(60);
  service_->evaluatePartnerCareAlerts(partner(80, 30, 90, false));
  EXPECT_EQ(postedCount(Service::kStressAlertIdentifier), 1);
}

struct BatteryCase {
  const char* name;
  qint64 percent;
  bool charging;
  bool enabled;
  bool alerts;
  // With a stamp stored beforehand: whether it is still there afterwards.
  bool stampKept;
};

class BatteryAlertTest : public CareNotificationServiceTest, public ::testing::WithParamInterface<BatteryCase> {};

TEST_P(BatteryAlertTest, AlertsLowAndReArmsWhenChargingOrAboveTwentyFive) {
  const BatteryCase& c = GetParam();
  service_->setBatteryAlertsEnabled(c.enabled);
  // A minute old lies well inside the cooldown, so the first evaluation cannot alert and shows
  // only whether the values clear the stamp.
  const double oldStamp = phone_.clock().now().unixSeconds() - 60;
  phone_.preferences().setNumber(Service::kLastBatteryAlertKey, oldStamp);
  service_->evaluatePartnerCareAlerts(partner(30, 30, c.percent, c.charging));
  EXPECT_EQ(postedCount(Service::kBatteryAlertIdentifier), 0) << "a stamp a minute old holds every alert back";
  EXPECT_EQ(phone_.preferences().contains(Service::kLastBatteryAlertKey), c.stampKept);

  // Without a stamp, the same values alert or not.
  phone_.preferences().remove(Service::kLastBatteryAlertKey);
  service_->evaluatePartnerCareAlerts(partner(30, 30, c.percent, c.charging));
  EXPECT_EQ(postedCount(Service::kBatteryAlertIdentifier), c.alerts ? 1 : 0);
}

// Up to 20 percent alerts, and charging or more than 25 percent clears the stamp. From 21 to 25
// neither happens, which keeps a level hovering around 20 from alerting again and again. Clearing
// does not depend on the switch: with alerts off, 30 percent still removes the stamp while 10
// percent keeps it.
INSTANTIATE_TEST_SUITE_P(Rules, BatteryAlertTest,
                         ::testing::Values(BatteryCase{"low", 20, false, true, true, true},
                                           BatteryCase{"lowButCharging", 20, true, true, false, false},
                                           BatteryCase{"twentyOne", 21, false, true, false, true},
                                           BatteryCase{"twentyFive", 25, false, true, false, true},
                                           BatteryCase{"twentySix", 26, false, true, false, false},
                                           BatteryCase{"offButLow", 10, false, false, false, true},
                                           BatteryCase{"offAtThirty", 30, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CareNotificationServiceTest, RisingAboveTwentyFiveLetsTheNextDropAlertAtOnce) {
  service_->evaluatePartnerCareAlerts(partner(30, 30, 20, false));
  phone_.clock().advance(600);
  // 23 percent is above the alert level but not above 25, so the stamp stays and the drop back to
  // 20 is held back.
  service_->evaluatePartnerCareAlerts(partner(30, 30, 23, false));
  service_->evaluatePartnerCareAlerts(partner(30, 30, 20, false));
  EXPECT_EQ(postedCount(Service::kBatteryAlertIdentifier), 1);
  // 26 percent clears the stamp. The next drop comes only 1200 seconds after the first alert, far
  // short of the cooldown, and alerts all the same.
  service_->evaluatePartnerCareAlerts(partner(30, 30, 26, false));
  phone_.clock().advance(600);
  service_->evaluatePartnerCareAlerts(partner(30, 30, 20, false));
  EXPECT_EQ(postedCount(Service::kBatteryAlertIdentifier), 2);
}

TEST_F(CareNotificationServiceTest, StressAndBatteryAlertInTheSameEvaluation) {
  service_->evaluatePartnerCareAlerts(partner(90, 30, 5, false));
  // Stress is evaluated first, and its alert does not end the evaluation. The identifiers differ,
  // so neither notification replaces the other.
  EXPECT_EQ(postedIdentifiers(), (QStringList{Service::kStressAlertIdentifier, Service::kBatteryAlertIdentifier}));
  const NotificationRequest battery = phone_.notifications().addedRequests()[1];
  EXPECT_EQ(battery.content.body, QStringLiteral("🪫 手机快没电啦，提醒 TA 充个电吧"));
  EXPECT_EQ(battery.content.categoryIdentifier, QStringLiteral("DUOVELLA_COUPLE_CARD"));
  EXPECT_EQ(battery.delaySeconds, 0.5);
}

// A note and the two parts expected from it: the tag in square brackets goes into the identifier,
// the text after it becomes the body.
struct HugCase {
  const char* name;
  std::optional<QString> note;
  QString raw;
  QString body;
};

class HugAnnouncementTest : public CareNotificationServiceTest, public ::testing::WithParamInterface<HugCase> {};

TEST_P(HugAnnouncementTest, AnnouncesTheCleanNoteUnderAnIdentifierOfTheSecond) {
  // The fraction is chosen to tell cutting from rounding: the identifier must end in 1766800000,
  // where rounding would give 1766800001.
  phone_.clock().setNow(Instant::fromUnixSeconds(1766800000.75));
  VitalSnapshot p = calmPartner();
  p.lastHugNote = GetParam().note;
  service_->notifyPartnerHug(p);
  ASSERT_EQ(phone_.notifications().addedRequests().size(), 1);
  EXPECT_EQ(
      phone_.notifications().addedRequests()[0],
      (NotificationRequest{QStringLiteral("duovella.care.") + GetParam().raw + QStringLiteral(".1766800000"),
                           {QStringLiteral("小满"), GetParam().body, true, QStringLiteral("DUOVELLA_COUPLE_CARD")},
                           0.4}));
}

// An absent note and an empty one both fall back to the hug tag and its standard text. Markup is
// passed on as plain characters.
INSTANTIATE_TEST_SUITE_P(Notes, HugAnnouncementTest,
                         ::testing::Values(HugCase{"tagged", QStringLiteral("[water]🧋 记得喝口水"),
                                                   QStringLiteral("water"), QStringLiteral("🧋 记得喝口水")},
                                           HugCase{"absent", std::nullopt, QStringLiteral("hug"),
                                                   QStringLiteral("☁️ 给你一个大大的抱抱")},
                                           HugCase{"empty", QString(), QStringLiteral("hug"),
                                                   QStringLiteral("☁️ 给你一个大大的抱抱")},
                                           HugCase{"markupStaysText", QStringLiteral("[goodnight]<b>晚安</b>"),
                                                   QStringLiteral("goodnight"), QStringLiteral("<b>晚安</b>")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CareNotificationServiceTest, TwoAnnouncementsInTheSameSecondShareOneIdentifier) {
  phone_.clock().setNow(Instant::fromUnixSeconds(1766800000.1));
  VitalSnapshot p = calmPartner();
  p.lastHugNote = QStringLiteral("[hug]first");
  service_->notifyPartnerHug(p);
  // The clock goes from .1 to .9 within one second, so the identifiers match. The further 0.2
  // crosses into 1766800001 and gives a new one.
  phone_.clock().advance(0.8);
  p.lastHugNote = QStringLiteral("[hug]second");
  service_->notifyPartnerHug(p);
  phone_.clock().advance(0.2);
  service_->notifyPartnerHug(p);

  const auto identifiers = postedIdentifiers();
  ASSERT_EQ(identifiers.size(), 3);
  EXPECT_EQ(identifiers[0], identifiers[1]);
  EXPECT_NE(identifiers[1], identifiers[2]);
  const auto current = phone_.notifications().currentNotifications();
  // Three posts leave two notifications, since the second took over the first one's entry. That is
  // why the entry at index 0 carries the later text.
  ASSERT_EQ(current.size(), 2);
  EXPECT_EQ(current[0].content.body, QStringLiteral("second"));
}

TEST_F(CareNotificationServiceTest, TheResetClearsStampsAndReceiptButKeepsTheSwitches) {
  service_->setBatteryAlertsEnabled(false);
  auto& prefs = phone_.preferences();
  // The values are put in place directly, so the reset is tested without any alert or reply having
  // happened before.
  prefs.setNumber(Service::kLastStressAlertKey, 1);
  prefs.setNumber(Service::kLastBatteryAlertKey, 2);
  prefs.setString(Service::kLastWristReceiptTextKey, QStringLiteral("receipt"));
  prefs.setString(Service::kUnseenWristReceiptActionKey, QStringLiteral("hug"));

  service_->resetPartnerSessionAlertsAndReceipts();

  for (const QString& key : {Service::kLastStressAlertKey, Service::kLastBatteryAlertKey,
                             Service::kLastWristReceiptTextKey, Service::kUnseenWristReceiptActionKey})
    EXPECT_FALSE(prefs.contains(key)) << key.toStdString();
  // One removal call names both alerts, even though neither was posted here. Hug announcements are
  // not among the identifiers it removes.
  EXPECT_EQ(phone_.notifications().removals(),
            (QList<QStringList>{{QStringLiteral("duovella.alert.stress"), QStringLiteral("duovella.alert.battery")}}));
  EXPECT_TRUE(service_->stressAlertsEnabled());
  EXPECT_FALSE(service_->batteryAlertsEnabled());
  EXPECT_EQ(prefs.boolean(Service::kBatteryAlertsEnabledKey), false);
}

// What is stored before the call, where no value means the key is absent, and whether a receipt
// should come back.
struct ReceiptCase {
  const char* name;
  std::optional<QString> unseen;
  std::optional<QString> text;
  bool returned;
};

class ConsumeReceiptTest : public CareNotificationServiceTest, public ::testing::WithParamInterface<ReceiptCase> {};

TEST_P(ConsumeReceiptTest, ReturnsAnUnseenReceiptOnceAndKeepsItsText) {
  const ReceiptCase& c = GetParam();
  auto& prefs = phone_.preferences();
  if (c.unseen) prefs.setString(Service::kUnseenWristReceiptActionKey, *c.unseen);
  if (c.text) prefs.setString(Service::kLastWristReceiptTextKey, *c.text);

  // Static and given the phone directly, so a caller can fetch a receipt without having a service
  // instance.
  const auto first = Service::consumeUnseenWristReceipt(phone_);
  if (!c.returned) {
    EXPECT_FALSE(first);
    // A refused receipt leaves its action in the store, even one with an unknown name such as
    // kiss.
    EXPECT_EQ(prefs.string(Service::kUnseenWristReceiptActionKey), c.unseen) << "nothing changes";
    return;
  }
  ASSERT_TRUE(first);
  EXPECT_EQ(first->first, *c.text);
  EXPECT_EQ(first->second, QuickCareAction::fromRawValue(*c.unseen));
  // The first call used up the unseen mark, so the second finds nothing, while the text remains
  // stored for later display.
  EXPECT_FALSE(Service::consumeUnseenWristReceipt(phone_));
  EXPECT_EQ(prefs.string(Service::kLastWristReceiptTextKey), c.text);
}

// A receipt comes back only if the action is present and known and the text is there too; each of
// the last three cases breaks one of these conditions.
INSTANTIATE_TEST_SUITE_P(States, ConsumeReceiptTest,
                         ::testing::Values(ReceiptCase{"unseen", QStringLiteral("charge"),
                                                       QStringLiteral("⌚️ 09:05 已回复 小满"), true},
                                           ReceiptCase{"shown", std::nullopt, QStringLiteral("⌚️ 09:05"), false},
                                           ReceiptCase{"unknownAction", QStringLiteral("kiss"),
                                                       QStringLiteral("⌚️ 09:05"), false},
                                           ReceiptCase{"noText", QStringLiteral("hug"), std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duovella
