// The desktop's animation switch read from a settings portal of the test's own, its live changes,
// the environment override, and a desktop that has no such setting.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QHash>

#include "platform/Accessibility.h"
#include "platform/DesktopMotionPreference.h"
#include "support/EventLoop.h"
#include "support/PrivateDBus.h"

namespace duovella {
namespace {

using testing::PrivateDBus;
using testing::pumpUntil;

const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");

// A settings portal holding only the settings a test puts in; others are not found, as on a
// real portal.
class FakeMotionPortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  QHash<QString, QVariant> values;  // "namespace/key" -> value
  int reads = 0;

 public Q_SLOTS:
  QDBusVariant Read(const QString& nameSpace, const QString& key) {
    ++reads;
    const auto found = values.constFind(nameSpace + QLatin1Char('/') + key);
    if (found == values.constEnd()) {
      sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                     QStringLiteral("Requested setting not found"));
      return {};
    }
    // Portals answer with the value wrapped in a second variant.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
  }
};

// Hears the portal's announcements beside the reader: once it has heard a marker, the reader has
// been handed every announcement sent before it.
class AnnouncementProbe : public QObject {
  Q_OBJECT
 public:
  QString lastKey;

 public Q_SLOTS:
  void onSettingChanged(const QDBusMessage& message) {
    if (message.arguments().size() >= 2) lastKey = message.arguments()[1].toString();
  }
};

struct MotionPortalFixture {
  PrivateDBus bus;
  QDBusConnection service = bus.connect(QStringLiteral("portal-service"));
  QDBusConnection client = bus.connect(QStringLiteral("portal-client"));
  FakeMotionPortal portal;
  AnnouncementProbe probe;
  int markers = 0;

  bool start() {
    return bus.ok() && service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
           service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                  QDBusConnection::ExportAllSlots) &&
           client.connect(QStringLiteral("org.freedesktop.portal.Desktop"),
                          QStringLiteral("/org/freedesktop/portal/desktop"),
                          QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), &probe,
                          SLOT(onSettingChanged(QDBusMessage)));
  }
  // Returns once every announcement so far has reached the client.
  bool settle() {
    const QString marker = QStringLiteral("marker-%1").arg(++markers);
    announce(QStringLiteral("org.example.test"), marker, 0);
    return pumpUntil([&] { return probe.lastKey == marker; });
  }
  void announce(const QString& nameSpace, const QString& key, const QVariant& value) {
    portal.values.insert(nameSpace + QLatin1Char('/') + key, value);
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                   QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
    service.send(signal);
  }
};

// Counts the log lines that say the desktop's setting cannot be read.
class UnreadableNotes {
 public:
  UnreadableNotes() {
    count_ = 0;
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
      if (message.contains(QLatin1String("animation setting"))) ++count_;
    });
  }
  ~UnreadableNotes() { qInstallMessageHandler(previous_); }
  int count() const { return count_; }

 private:
  static inline int count_ = 0;
  QtMessageHandler previous_;
};

TEST(DesktopMotionTest, FollowsGnomesAnimationSwitchAndItsChangesLive) {
  MotionPortalFixture f;
  ASSERT_TRUE(f.start());
  f.portal.values.insert(kGnome + QLatin1Char('/') + kGnomeKey, false);
  Accessibility accessibility;
  int changes = 0;
  QObject::connect(&accessibility, &Accessibility::reduceMotionChanged, [&] { ++changes; });
  DesktopMotionPreference reader(f.client, accessibility, std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return accessibility.reduceMotion(); }));

  f.announce(kGnome, kGnomeKey, true);
  ASSERT_TRUE(pumpUntil([&] { return !accessibility.reduceMotion(); }));
  f.announce(kGnome, kGnomeKey, false);
  ASSERT_TRUE(pumpUntil([&] { return accessibility.reduceMotion(); }));
  EXPECT_EQ(changes, 3);
}

TEST(DesktopMotionTest, FollowsKdesAnimationSpeedWhereZeroMeansOff) {
  MotionPortalFixture f;
  ASSERT_TRUE(f.start());
  // KDE's portal sends the configuration entry as text.
  f.portal.values.insert(kKde + QLatin1Char('/') + kKdeKey, QStringLiteral("0"));
  Accessibility accessibility;
  UnreadableNotes notes;
  DesktopMotionPreference reader(f.client, accessibility, std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return accessibility.reduceMotion(); }));
  ASSERT_TRUE(pumpUntil([&] { return f.portal.reads == 2; }));

  f.announce(kKde, kKdeKey, QStringLiteral("0.5"));
  ASSERT_TRUE(pumpUntil([&] { return !accessibility.reduceMotion(); }));
  f.announce(kKde, kKdeKey, 0.0);
  ASSERT_TRUE(pumpUntil([&] { return accessibility.reduceMotion(); }));
  f.announce(kKde, kKdeKey, 1.0);
  ASSERT_TRUE(pumpUntil([&] { return !accessibility.reduceMotion(); }));
  // Other settings of the same portal change nothing.
  f.announce(kKde, QStringLiteral("SingleClick"), QStringLiteral("0"));
  ASSERT_TRUE(f.settle());
  EXPECT_FALSE(accessibility.reduceMotion());
  // One desktop's setting was found: nothing to say.
  EXPECT_EQ(notes.count(), 0);
}

TEST(DesktopMotionTest, TheEnvironmentOverrideWinsAndThePortalIsNotAsked) {
  for (const bool override : {true, false}) {
    MotionPortalFixture f;
    ASSERT_TRUE(f.start());
    // The desktop says the opposite of the override.
    f.portal.values.insert(kGnome + QLatin1Char('/') + kGnomeKey, override);
    Accessibility accessibility(!override);
    DesktopMotionPreference reader(f.client, accessibility, override);
    EXPECT_EQ(accessibility.reduceMotion(), override);

    f.announce(kGnome, kGnomeKey, !override);
    f.announce(kGnome, kGnomeKey, override);
    f.announce(kGnome, kGnomeKey, !override);
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(accessibility.reduceMotion(), override);
    EXPECT_EQ(f.portal.reads, 0);
  }
}

TEST(DesktopMotionTest, WithoutABusAPortalOrASettingMotionStaysOnAndThatIsSaidOnce) {
  {
    // A portal that has neither desktop's setting.
    MotionPortalFixture f;
    ASSERT_TRUE(f.start());
    UnreadableNotes notes;
    Accessibility accessibility;
    DesktopMotionPreference reader(f.client, accessibility, std::nullopt);
    ASSERT_TRUE(pumpUntil([&] { return notes.count() == 1; }));
    EXPECT_EQ(f.portal.reads, 2);
    EXPECT_FALSE(accessibility.reduceMotion());
  }
  {
    // A bus with no portal on it.
    PrivateDBus bus;
    ASSERT_TRUE(bus.ok());
    UnreadableNotes notes;
    Accessibility accessibility;
    DesktopMotionPreference reader(bus.connect(QStringLiteral("no-portal")), accessibility, std::nullopt);
    ASSERT_TRUE(pumpUntil([&] { return notes.count() == 1; }));
    EXPECT_FALSE(accessibility.reduceMotion());
  }
  {
    UnreadableNotes notes;
    Accessibility accessibility;
    DesktopMotionPreference reader(QDBusConnection(QStringLiteral("never-connected")), accessibility, std::nullopt);
    EXPECT_FALSE(accessibility.reduceMotion());
    EXPECT_EQ(notes.count(), 1);
  }
}

TEST(DesktopMotionTest, PortalValuesReadAsAnimationsOffOnlyWhenTheyMeanIt) {
  struct Case {
    QString nameSpace;
    QString key;
    QVariant value;
    std::optional<bool> off;
  };
  const Case cases[] = {
      {kGnome, kGnomeKey, false, true},
      {kGnome, kGnomeKey, true, false},
      {kGnome, kGnomeKey, QVariant::fromValue(QDBusVariant(false)), true},
      // GNOME's switch is a boolean: text is not understood.
      {kGnome, kGnomeKey, QStringLiteral("false"), std::nullopt},
      {kKde, kKdeKey, QStringLiteral("0"), true},
      {kKde, kKdeKey, 0.0, true},
      {kKde, kKdeKey, QStringLiteral("0.25"), false},
      {kKde, kKdeKey, 1, false},
      // An entry that is missing or garbled says nothing.
      {kKde, kKdeKey, QString(), std::nullopt},
      {kKde, kKdeKey, QStringLiteral("slow"), std::nullopt},
      {kKde, kKdeKey, -1.0, std::nullopt},
      {kKde, kKdeKey, false, std::nullopt},
      {kGnome, kKdeKey, false, std::nullopt},
      {QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0u, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DesktopMotionPreference::animationsOff(c.nameSpace, c.key, c.value), c.off)
        << c.nameSpace.toStdString() << " " << c.key.toStdString() << " " << c.value.toString().toStdString();
  }
}

}  // namespace
}  // namespace duovella

#include "DesktopMotionTest.moc"
