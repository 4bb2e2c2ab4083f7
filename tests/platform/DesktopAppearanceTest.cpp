// The desktop's colour-scheme preference read from a settings portal of the test's own, and the
// desktop settings opener.

#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/Accessibility.h"
#include "platform/DesktopColorScheme.h"
#include "platform/DesktopSystemSettings.h"
#include "support/EventLoop.h"
#include "support/PrivateDBus.h"

namespace duovella {
namespace {

using testing::PrivateDBus;
using testing::pumpUntil;

// The part of the freedesktop settings portal the app reads.
class FakeSettingsPortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  // Set before a reader is created, this is what its first read returns; changing it later
  // announces nothing.
  uint colorScheme = 0;
  int reads = 0;

 public Q_SLOTS:
  QDBusVariant Read(const QString& nameSpace, const QString& key) {
    ++reads;
    if (nameSpace == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme")) {
      // Portals answer with the value wrapped in a second variant.
      return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme)));
    }
    // Any other setting gets an empty string, not an error reply.
    return QDBusVariant(QString());
  }
};

struct PortalFixture {
  // The bus comes first because the two connections below are opened on it as the members are
  // initialised in order.
  PrivateDBus bus;
  QDBusConnection service = bus.connect(QStringLiteral("portal-service"));
  QDBusConnection client = bus.connect(QStringLiteral("portal-client"));
  FakeSettingsPortal portal;

  // Must succeed before a reader is created, so that its first read finds the portal. The chain
  // stops at the first step that fails.
  bool start() {
    return bus.ok() && service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
           service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                  QDBusConnection::ExportAllSlots);
  }
  // Sends the value in a single variant, whereas Read wraps it twice, so the reader has to cope
  // with both. The portal's stored colorScheme is left as it was.
  void announce(uint value) {
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                   QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(value));
    service.send(signal);
  }
};

TEST(DesktopAppearanceTest, FollowsThePortalsColorSchemeAndItsChanges) {
  PortalFixture f;
  ASSERT_TRUE(f.start());
  f.portal.colorScheme = 1;
  Accessibility accessibility;
  DesktopColorScheme reader(f.client, accessibility);
  // Light is the starting value, so turning dark proves that the initial read was answered.
  ASSERT_TRUE(pumpUntil([&] { return accessibility.systemPrefersDark(); }));

  f.announce(2);
  ASSERT_TRUE(pumpUntil([&] { return !accessibility.systemPrefersDark(); }));
  f.announce(1);
  ASSERT_TRUE(pumpUntil([&] { return accessibility.systemPrefersDark(); }));
  // No preference reads as light.
  f.announce(0);
  ASSERT_TRUE(pumpUntil([&] { return !accessibility.systemPrefersDark(); }));
}

TEST(DesktopAppearanceTest, WithoutAPortalTheSystemSchemeStaysLight) {
  PrivateDBus bus;
  ASSERT_TRUE(bus.ok());
  Accessibility accessibility;
  DesktopColorScheme reader(bus.connect(QStringLiteral("no-portal")), accessibility);
  // The condition is never true, so this pumps events for the whole time limit and gives a late
  // answer the chance to arrive before the check.
  pumpUntil([] { return false; }, 200);
  EXPECT_FALSE(accessibility.systemPrefersDark());

  // A connection name that was never opened gives an unconnected bus; creating a reader on it must
  // leave the preference as it is.
  DesktopColorScheme disconnected(QDBusConnection(QStringLiteral("never-connected")), accessibility);
  EXPECT_FALSE(accessibility.systemPrefersDark());
}

TEST(DesktopAppearanceTest, PortalValuesMapOnlyOneToDark) {
  EXPECT_TRUE(DesktopColorScheme::prefersDark(QVariant(1u)));
  EXPECT_FALSE(DesktopColorScheme::prefersDark(QVariant(0u)));
  EXPECT_FALSE(DesktopColorScheme::prefersDark(QVariant(2u)));
  EXPECT_FALSE(DesktopColorScheme::prefersDark(QVariant(QStringLiteral("dark"))));
  // The nested variant is unwrapped before the comparison, so a wrapped 1 counts as dark just like
  // a bare one.
  EXPECT_TRUE(DesktopColorScheme::prefersDark(QVariant::fromValue(QDBusVariant(1u))));
}

TEST(DesktopAppearanceTest, ReduceMotionComesFromTheEnvironment) {
  // The environment belongs to the whole process, so the value found here is put back at the end
  // for later tests.
  const QByteArray before = qgetenv("DUOVELLA_REDUCE_MOTION");
  for (const auto& [value, expected] :
       {std::pair{"1", true}, {"true", true}, {"on", true}, {"0", false}, {"", false}}) {
    qputenv("DUOVELLA_REDUCE_MOTION", value);
    EXPECT_EQ(Accessibility::reduceMotionFromEnvironment(), expected) << value;
  }
  // Set, it overrides the desktop either way; empty, the desktop decides.
  for (const auto& [value, expected] :
       {std::pair{"1", std::optional<bool>(true)}, {" Yes ", true}, {"0", false}, {"off", false}, {"", std::nullopt}}) {
    qputenv("DUOVELLA_REDUCE_MOTION", value);
    EXPECT_EQ(Accessibility::reduceMotionOverride(), expected) << value;
  }
  qputenv("DUOVELLA_REDUCE_MOTION", before);
}

TEST(DesktopAppearanceTest, OpensTheFirstSettingsProgramFoundAndSaysOnceWhenThereIsNone) {
  using Command = DesktopSystemSettings::Command;
  QList<Command> launched;
  QStringList installed = {QStringLiteral("systemsettings")};
  // The program lookup and the launcher are passed in, so nothing is really started. Both lambdas
  // capture by reference, which means that reassigning installed changes what the next call finds.
  DesktopSystemSettings settings(
      DesktopSystemSettings::defaultCandidates(),
      [&](const QString& name) { return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString(); },
      [&](const Command& command) {
        launched.append(command);
        return true;
      });
  settings.openLocationSettings();
  ASSERT_EQ(launched.size(), 1);
  EXPECT_EQ(launched[0].program, QStringLiteral("/usr/bin/systemsettings"));

  // Both programs are present now and the GNOME one wins, so the order of the candidates decides,
  // not the order of this list.
  installed = {QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings")};
  settings.openLocationSettings();
  ASSERT_EQ(launched.size(), 2);
  EXPECT_EQ(launched[1].program, QStringLiteral("/usr/bin/gnome-control-center"));
  EXPECT_EQ(launched[1].arguments, QStringList{QStringLiteral("location")});

  installed.clear();
  int logged = 0;
  // The message handler must be a plain function pointer, so its lambda cannot capture anything.
  // The static pointer gives it a way to reach the local counter.
  static int* counter = nullptr;
  counter = &logged;
  const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("location settings"))) ++*counter;
  });
  // Two failed attempts give one log line, and the launch count stays at 2.
  settings.openLocationSettings();
  settings.openLocationSettings();
  // Put back before logged goes out of scope, since the handler writes through a pointer to it.
  qInstallMessageHandler(previous);
  EXPECT_EQ(launched.size(), 2);
  EXPECT_EQ(logged, 1);
}

}  // namespace
}  // namespace duovella

#include "DesktopAppearanceTest.moc"
