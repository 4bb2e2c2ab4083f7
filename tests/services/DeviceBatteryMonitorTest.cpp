/*
 * Builds a DeviceBatteryMonitor over a scripted battery and checks the percentage, the charging
 * flag and the real-battery flag it derives. The tests script the battery first, because the
 * monitor takes a reading while it is being constructed. Later changes reach it through a direct
 * refresh() or through a battery notification, which takes effect only once the event loop turns.
 * With no usable level the monitor shows 88, not charging, not real.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "platform/testing/FakePlatform.h"
#include "services/DeviceBatteryMonitor.h"
#include "support/EventLoop.h"

namespace duovella {
namespace {

using State = DeviceBattery::State;

struct Reading {
  float level;
  State state;
  qint64 percent;
  bool charging;
  // False means percent is the placeholder 88 and not a measurement.
  bool real;
};

class DeviceBatteryMonitorTest : public ::testing::Test {
 protected:
  // Outlives the monitors, which are locals of the test bodies and hold on to its platform.
  FakePlatform phone_;
};

TEST_F(DeviceBatteryMonitorTest, TurnsThePlatformReadingIntoThreeValues) {
  // The level is scaled by 100 and rounded to the nearest whole number, halves upwards: 0.994
  // gives 99, 0.995 gives 100 and 0.125 gives 13. Full counts as charging, and an unknown state
  // does not, though its level is still real. A negative level overrides the state, so even
  // Charging at -1 reports 88 and not charging.
  const Reading cases[] = {
      {0.995f, State::Unplugged, 100, false, true}, {0.994f, State::Unplugged, 99, false, true},
      {0.125f, State::Charging, 13, true, true},    {0.005f, State::Unplugged, 1, false, true},
      {0.0f, State::Unplugged, 0, false, true},     {1.0f, State::Full, 100, true, true},
      {0.5f, State::Unknown, 50, false, true},      {-1.0f, State::Charging, 88, false, false},
      {-1.0f, State::Full, 88, false, false},       {-0.5f, State::Unknown, 88, false, false},
  };
  phone_.battery().setMonitoringEnabled(true);
  for (const Reading& c : cases) {
    SCOPED_TRACE(c.level);
    phone_.battery().setLevel(c.level);
    phone_.battery().setState(c.state);
    // A new monitor for each row, so the getters show the reading made at construction and no
    // event loop is needed.
    DeviceBatteryMonitor monitor(phone_.platform());
    EXPECT_EQ(monitor.batteryPercent(), c.percent);
    EXPECT_EQ(monitor.isCharging(), c.charging);
    EXPECT_EQ(monitor.isRealBatteryAvailable(), c.real);
  }
}

TEST_F(DeviceBatteryMonitorTest, SwitchesMonitoringOnAtConstruction) {
  phone_.battery().setLevel(0.42f);
  ASSERT_FALSE(phone_.battery().isMonitoringEnabled());
  DeviceBatteryMonitor monitor(phone_.platform());
  EXPECT_TRUE(phone_.battery().isMonitoringEnabled());
  // Monitoring has to be on before the first reading. A level read while it is off is unknown and
  // would show up here as 88.
  EXPECT_EQ(monitor.batteryPercent(), 42);
  EXPECT_TRUE(monitor.isRealBatteryAvailable());
}

TEST(DeviceBatteryMonitorWithoutBattery, ShowsThePlaceholder) {
  Platform bare;
  DeviceBatteryMonitor monitor(bare);
  EXPECT_EQ(monitor.batteryPercent(), 88);
  EXPECT_FALSE(monitor.isCharging());
  EXPECT_FALSE(monitor.isRealBatteryAvailable());
  // An explicit refresh must cope with the absent battery just as construction does.
  monitor.refresh();
  EXPECT_EQ(monitor.batteryPercent(), 88);
}

TEST_F(DeviceBatteryMonitorTest, EveryRefreshAnnouncesAllThreeInOrderEvenWhenUnchanged) {
  phone_.battery().setLevel(0.6f);
  phone_.battery().setState(State::Unplugged);
  DeviceBatteryMonitor monitor(phone_.platform());
  QStringList seen;
  // The handlers query the monitor while the signal is being emitted, so each string records which
  // values were already assigned at that moment. They are connected after construction and
  // therefore record only the refreshes below.
  QObject::connect(&monitor, &DeviceBatteryMonitor::batteryPercentChanged, [&] {
    seen << QStringLiteral("percent %1 charging %2").arg(monitor.batteryPercent()).arg(monitor.isCharging());
  });
  QObject::connect(&monitor, &DeviceBatteryMonitor::isChargingChanged, [&] {
    seen << QStringLiteral("charging %1 real %2").arg(monitor.isCharging()).arg(monitor.isRealBatteryAvailable());
  });
  QObject::connect(&monitor, &DeviceBatteryMonitor::isRealBatteryAvailableChanged,
                   [&] { seen << QStringLiteral("real %1").arg(monitor.isRealBatteryAvailable()); });

  monitor.refresh();
  EXPECT_EQ(seen, QStringList({"percent 60 charging 0", "charging 0 real 1", "real 1"}));

  seen.clear();
  phone_.battery().setMonitoringEnabled(false);  // the level becomes unknown
  monitor.refresh();
  // Each value is announced as it is assigned: percent first, while charging still holds its old value.
  EXPECT_EQ(seen, QStringList({"percent 88 charging 0", "charging 0 real 1", "real 0"}));
}

TEST_F(DeviceBatteryMonitorTest, FollowsBatteryNotificationsOnALaterTurn) {
  phone_.battery().setLevel(0.3f);
  phone_.battery().setState(State::Unplugged);
  DeviceBatteryMonitor monitor(phone_.platform());
  int announcements = 0;
  QObject::connect(&monitor, &DeviceBatteryMonitor::batteryPercentChanged, [&] { ++announcements; });

  phone_.battery().setState(State::Charging);
  EXPECT_FALSE(monitor.isCharging()) << "the refresh runs on a later turn of the loop";
  ASSERT_TRUE(testing::pumpUntil([&] { return monitor.isCharging(); }));
  EXPECT_EQ(monitor.batteryPercent(), 30);

  phone_.battery().setLevel(0.31f);
  ASSERT_TRUE(testing::pumpUntil([&] { return monitor.batteryPercent() == 31; }));
  // An unchanged level still refreshes and announces.
  const int before = announcements;
  phone_.battery().setLevel(0.31f);
  // The percentage stays at 31, so waiting on the value would succeed at once. Only the
  // announcement count shows that a refresh ran.
  ASSERT_TRUE(testing::pumpUntil([&] { return announcements > before; }));
}

TEST_F(DeviceBatteryMonitorTest, ANotificationAfterTheMonitorIsGoneDoesNothing) {
  phone_.battery().setLevel(0.5f);
  auto monitor = std::make_unique<DeviceBatteryMonitor>(phone_.platform());
  phone_.battery().setLevel(0.7f);  // queued for a refresh
  // Destroys the monitor while its refresh is still queued. The first processEvents() runs that
  // queue, and the state change after it covers a notification sent when the monitor is long gone.
  monitor.reset();
  QCoreApplication::processEvents();
  phone_.battery().setState(State::Full);
  QCoreApplication::processEvents();
  SUCCEED();
}

}  // namespace
}  // namespace duovella
