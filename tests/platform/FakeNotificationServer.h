#pragma once
// A notification service of the test's own (org.freedesktop.Notifications), exported on a private
// bus: records what the app sent and answers like a real server.

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

namespace duovella::testing {

// Stands in for the desktop's notification service and records what the app sent.
class FakeNotificationServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  struct Notified {
    QString appName;
    uint replacesId;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    uint id;
  };

  QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
  // A server that always opens a new notification, whatever it was asked to replace.
  bool ignoresReplacement = false;
  QList<Notified> notified;
  QList<uint> closed;
  QSet<uint> shown;

 public Q_SLOTS:
  uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
    const uint id = (replacesId != 0 && shown.contains(replacesId) && !ignoresReplacement) ? replacesId : nextId_++;
    shown.insert(id);
    notified.append({appName, replacesId, appIcon, summary, body, actions, hints, id});
    return id;
  }
  void CloseNotification(uint id) {
    closed.append(id);
    shown.remove(id);
  }
  QStringList GetCapabilities() { return capabilities; }
  QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
  }

 private:
  uint nextId_ = 41;
};

}  // namespace duovella::testing
