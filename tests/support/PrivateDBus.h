#pragma once
// A bus daemon of the test's own, listening in a temporary folder, with no service activation (so
// no daemon of the machine starts on it). Stopped, and the environment restored, at destruction.

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "support/EnvironmentValue.h"
#include "support/EventLoop.h"

namespace duovella::testing {

class PrivateDBus {
 public:
  PrivateDBus() {
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                                "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                     .arg(folder_.path())
                     .toUtf8());
      file.close();
    }
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                  QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    pumpUntil([&] { return daemon_.canReadLine() || daemon_.state() == QProcess::NotRunning; });
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateDBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    exported_.reset();
    daemon_.kill();
    daemon_.waitForFinished();
  }
  PrivateDBus(const PrivateDBus&) = delete;
  PrivateDBus& operator=(const PrivateDBus&) = delete;

  bool ok() const { return !address_.isEmpty(); }
  const QString& address() const { return address_; }
  // A named connection to this bus, closed when the bus goes.
  QDBusConnection connect(const QString& name) {
    names_.append(name);
    return QDBusConnection::connectToBus(address_, name);
  }
  // Makes this bus the process's session bus for libraries that look it up themselves.
  void exportAsSessionBus() {
    if (!exported_) exported_.emplace("DBUS_SESSION_BUS_ADDRESS");
    exported_->set(address_);
  }

 private:
  QTemporaryDir folder_;
  QProcess daemon_;
  QString address_;
  QStringList names_;
  // The address from before the export, set or unset, put back when the bus goes.
  std::optional<EnvironmentValue> exported_;
};

}  // namespace duovella::testing
