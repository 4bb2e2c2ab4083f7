/*
 * Tests UPowerDeviceBattery against a fake power service on a private D-Bus, so the machine's own
 * battery plays no part. The fixture's startService publishes a device object, makeBattery
 * connects a client to the same bus, and values travel either by property reads or by
 * PropertiesChanged signals. Replies and signals arrive through the event loop, so the tests pump
 * it until an expected value or signal shows up. Throughout, a level of -1 together with
 * State::Unknown means that there is no reading.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "platform/UPowerDeviceBattery.h"
#include "support/EventLoop.h"
#include "support/PrivateDBus.h"

namespace duovella {
namespace {

using testing::pumpUntil;
using State = DeviceBattery::State;

const QString kPath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");

// Counts emissions of one signal.
struct SignalCount {
  // A template, so that it accepts a pointer to either of the battery's signals, whatever its
  // type.
  template <typename Signal>
  SignalCount(const DeviceBattery* sender, Signal signal) {
    // The guard is the connection's context object: when the counter goes away the connection goes
    // with it, and the lambda cannot touch a dead counter. A QObject member also makes the struct
    // non-copyable, which keeps the captured pointer right.
    QObject::connect(sender, signal, &guard, [this] { ++value; });
  }
  int count() const { return value; }
  QObject guard;
  int value = 0;
};

using PrivateBus = testing::PrivateDBus;

// Stands in for the power daemon's display device.
class FakeUPowerDevice : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower.Device")
  Q_PROPERTY(double Percentage READ percentage)
  Q_PROPERTY(uint State READ state)
  Q_PROPERTY(bool IsPresent READ isPresent)
 public:
  double percentage() const { return percentage_; }
  uint state() const { return state_; }
  bool isPresent() const { return present_; }

  // Tests write these fields directly. The properties have no notify signal, so a write is seen
  // only by a later read, and announcing it takes a call to sendPropertiesChanged.
  double percentage_ = 0;
  uint state_ = 0;
  bool present_ = false;
};

// The connection passed in decides who the sender is, which lets a test send the same message from
// the service or from a stranger. Changed properties carry their new values; invalidated ones are
// only named.
void sendPropertiesChanged(QDBusConnection& connection, const QVariantMap& changed,
                           const QStringList& invalidated = {}) {
  QDBusMessage signal = QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                   QStringLiteral("PropertiesChanged"));
  signal << QStringLiteral("org.freedesktop.UPower.Device") << changed << invalidated;
  connection.send(signal);
}

class UPowerBatteryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bus_.ok()) << "dbus-daemon did not start"; }

  // The object is exported before the service name is claimed, so a client that reacts to the name
  // appearing can read the device straight away.
  void startService(double percentage, uint state, bool present) {
    device_.percentage_ = percentage;
    device_.state_ = state;
    device_.present_ = present;
    service_ = bus_.connect(QStringLiteral("upower-service"));
    ASSERT_TRUE(service_.isConnected());
    ASSERT_TRUE(service_.registerObject(kPath, &device_, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(service_.registerService(QStringLiteral("org.freedesktop.UPower")));
  }
  // Gives up only the name; the connection and the exported device stay, so clients see the
  // service vanish while its object still exists.
  void stopService() { service_.unregisterService(QStringLiteral("org.freedesktop.UPower")); }

  std::unique_ptr<UPowerDeviceBattery> makeBattery() {
    return std::make_unique<UPowerDeviceBattery>(bus_.connect(QStringLiteral("app")));
  }

  PrivateBus bus_;
  FakeUPowerDevice device_;
  // QDBusConnection has no default constructor, so this starts as an unconnected one until
  // startService assigns a real connection.
  QDBusConnection service_{QString()};
};

struct ReadCase {
  bool present;
  double percentage;
  uint upowerState;
  float level;
  State state;
};

TEST_F(UPowerBatteryTest, ReadsTheDisplayDeviceOnceMonitoringIsOn) {
  // The level is the percentage divided by 100, so 76.0 becomes 0.76. A device that is not present
  // overrides the rest: 80.0 with state 1 still reads as -1 and Unknown. A present device at 0.0
  // gives level 0, which is distinct from no reading.
  const ReadCase cases[] = {
      {true, 76.0, 2, 0.76f, State::Unplugged}, {true, 100.0, 4, 1.0f, State::Full},
      {true, 40.0, 1, 0.40f, State::Charging},  {true, 50.0, 5, 0.50f, State::Charging},
      {true, 3.0, 3, 0.03f, State::Unplugged},  {true, 60.0, 6, 0.60f, State::Unplugged},
      {true, 30.0, 0, 0.30f, State::Unknown},   {true, 0.0, 2, 0.0f, State::Unplugged},
      {false, 0.0, 0, -1.0f, State::Unknown},   {false, 80.0, 1, -1.0f, State::Unknown},
  };
  startService(0, 0, false);
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.percentage) + " state " + ::testing::PrintToString(c.upowerState));
    device_.percentage_ = c.percentage;
    device_.state_ = c.upowerState;
    device_.present_ = c.present;
    auto battery = makeBattery();
    EXPECT_EQ(battery->level(), -1.0f) << "nothing is read before monitoring";
    SignalCount stateSpy(battery.get(), &DeviceBattery::stateChanged);
    battery->setMonitoringEnabled(true);
    // A state that remains Unknown gives no change to wait for, so the wait applies only to rows
    // with a nonzero state. The level has its own wait, since it starts at -1 and any real reading
    // is 0 or more.
    if (c.present && c.upowerState != 0) ASSERT_TRUE(pumpUntil([&] { return stateSpy.count() > 0; }));
    if (c.present) ASSERT_TRUE(pumpUntil([&] { return battery->level() >= 0; }));
    EXPECT_FLOAT_EQ(battery->level(), c.level);
    EXPECT_EQ(battery->state(), c.state);
    // Closes the connection under this name so that the next round can use "app" again.
    QDBusConnection::disconnectFromBus(QStringLiteral("app"));
  }
}

TEST_F(UPowerBatteryTest, ABatteryStartedLaterTouchesNoBusUntilThenAndThenReadsAtOnce) {
  startService(64, 2, true);
  int connects = 0;
  // This constructor takes a function that makes the connection, so the bus can be left alone
  // until start(). Counting the calls shows when it is touched.
  UPowerDeviceBattery battery([&] {
    ++connects;
    return bus_.connect(QStringLiteral("app"));
  });
  // Turning monitoring on before start() is remembered: nothing connects yet, and start() then
  // reads without being asked again.
  battery.setMonitoringEnabled(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(connects, 0);
  EXPECT_EQ(battery.level(), -1.0f);
  EXPECT_EQ(battery.state(), State::Unknown);

  SignalCount levelSpy(&battery, &DeviceBattery::levelChanged);
  battery.start();
  // A second start() does nothing more, so the connection count stays at 1.
  battery.start();
  EXPECT_EQ(connects, 1);
  ASSERT_TRUE(pumpUntil([&] { return levelSpy.count() > 0; }));
  EXPECT_FLOAT_EQ(battery.level(), 0.64f);
  EXPECT_EQ(battery.state(), State::Unplugged);
  // Changes arrive as they do for a battery started at once.
  device_.percentage_ = 63;
  sendPropertiesChanged(service_, {{QStringLiteral("Percentage"), 63.0}});
  ASSERT_TRUE(pumpUntil([&] { return battery.level() < 0.64f; }));
  EXPECT_FLOAT_EQ(battery.level(), 0.63f);
}

TEST_F(UPowerBatteryTest, FollowsPropertyChangesFromThePowerServiceOnly) {
  startService(50, 2, true);
  auto battery = makeBattery();
  battery->setMonitoringEnabled(true);
  ASSERT_TRUE(pumpUntil([&] { return battery->level() >= 0; }));
  SignalCount levelSpy(battery.get(), &DeviceBattery::levelChanged);
  SignalCount stateSpy(battery.get(), &DeviceBattery::stateChanged);

  // A look-alike signal from another peer must not move the battery.
  QDBusConnection impostor = bus_.connect(QStringLiteral("impostor"));
  sendPropertiesChanged(impostor, {{QStringLiteral("Percentage"), 5.0}});
  // The device field still says 50, so reaching 0.55 shows that the value is taken from the signal
  // itself and not from a new read.
  sendPropertiesChanged(service_, {{QStringLiteral("Percentage"), 55.0}});
  ASSERT_TRUE(pumpUntil([&] { return levelSpy.count() > 0; }));
  EXPECT_FLOAT_EQ(battery->level(), 0.55f);
  EXPECT_EQ(stateSpy.count(), 0);

  sendPropertiesChanged(service_, {{QStringLiteral("State"), QVariant::fromValue(uint(1))}});
  ASSERT_TRUE(pumpUntil([&] { return stateSpy.count() > 0; }));
  EXPECT_EQ(battery->state(), State::Charging);
  // One change in all, from 0.50 to 0.55. Had the impostor's 5.0 been accepted, the count would be
  // higher.
  EXPECT_EQ(levelSpy.count(), 1);

  // Wrong types are ignored; the following good value still lands.
  sendPropertiesChanged(service_, {{QStringLiteral("Percentage"), QStringLiteral("99")},
                                   {QStringLiteral("State"), QStringLiteral("full")}});
  // Messages from one sender arrive in order, so once 57.0 has landed the badly typed message
  // before it has been dealt with. The state is still Charging, so the text "full" had no effect.
  sendPropertiesChanged(service_, {{QStringLiteral("Percentage"), 57.0}});
  ASSERT_TRUE(pumpUntil([&] { return levelSpy.count() > 1; }));
  EXPECT_FLOAT_EQ(battery->level(), 0.57f);
  EXPECT_EQ(battery->state(), State::Charging);

  // Invalidated properties are read again from the device.
  device_.percentage_ = 64;
  device_.state_ = 4;
  // Only names are sent here, so the battery can learn 64 and state 4 only by asking the device.
  sendPropertiesChanged(service_, {}, {QStringLiteral("Percentage"), QStringLiteral("State")});
  ASSERT_TRUE(pumpUntil([&] { return battery->state() == State::Full; }));
  EXPECT_FLOAT_EQ(battery->level(), 0.64f);

  // The absence in the signal clears both values, although the device's own fields still describe
  // a present battery.
  sendPropertiesChanged(service_, {{QStringLiteral("IsPresent"), false}});
  ASSERT_TRUE(pumpUntil([&] { return battery->level() < 0; }));
  EXPECT_EQ(battery->state(), State::Unknown);
}

TEST_F(UPowerBatteryTest, UnknownWhileThePowerServiceIsAbsentAndReadWhenItAppears) {
  auto battery = makeBattery();
  battery->setMonitoringEnabled(true);
  EXPECT_EQ(battery->level(), -1.0f);
  EXPECT_EQ(battery->state(), State::Unknown);

  // The battery was created and monitoring before the service existed; it has to notice the name
  // appearing and read then. Losing the name later takes it back to no reading.
  startService(42, 2, true);
  ASSERT_TRUE(pumpUntil([&] { return battery->level() >= 0; }));
  EXPECT_FLOAT_EQ(battery->level(), 0.42f);

  stopService();
  ASSERT_TRUE(pumpUntil([&] { return battery->level() < 0; }));
  EXPECT_EQ(battery->state(), State::Unknown);
}

TEST_F(UPowerBatteryTest, TurningMonitoringOffForgetsTheLevel) {
  startService(70, 2, true);
  auto battery = makeBattery();
  battery->setMonitoringEnabled(true);
  ASSERT_TRUE(pumpUntil([&] { return battery->level() >= 0; }));
  // Connected after the first reading, so it counts only the drop to -1. That drop happens inside
  // setMonitoringEnabled(false), with no event loop turn in between.
  SignalCount levelSpy(battery.get(), &DeviceBattery::levelChanged);
  battery->setMonitoringEnabled(false);
  EXPECT_FALSE(battery->isMonitoringEnabled());
  EXPECT_EQ(battery->level(), -1.0f);
  EXPECT_EQ(battery->state(), State::Unknown);
  EXPECT_EQ(levelSpy.count(), 1);
}

TEST(UPowerBatteryWithoutBus, ReadsUnknownWithoutBlocking) {
  // The socket path does not exist, so the connection fails at once and stays unconnected.
  QDBusConnection dead =
      QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/duovella-bus"), QStringLiteral("dead"));
  ASSERT_FALSE(dead.isConnected());
  UPowerDeviceBattery battery(dead);
  battery.setMonitoringEnabled(true);
  // The monitoring flag records what was asked for, even when there is no bus to read from.
  EXPECT_TRUE(battery.isMonitoringEnabled());
  EXPECT_EQ(battery.level(), -1.0f);
  EXPECT_EQ(battery.state(), State::Unknown);
  QDBusConnection::disconnectFromBus(QStringLiteral("dead"));
}

TEST(UPowerBatteryStates, MapsEveryPowerServiceState) {
  // Numbers outside the mapped range, such as 7 and 999, fall back to Unknown.
  const std::pair<uint, State> cases[] = {{0, State::Unknown},   {1, State::Charging}, {2, State::Unplugged},
                                          {3, State::Unplugged}, {4, State::Full},     {5, State::Charging},
                                          {6, State::Unplugged}, {7, State::Unknown},  {999, State::Unknown}};
  for (const auto& [upower, state] : cases) EXPECT_EQ(UPowerDeviceBattery::stateFromUPower(upower), state) << upower;
}

}  // namespace
}  // namespace duovella

#include "BatteryUPowerTest.moc"
