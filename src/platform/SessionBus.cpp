/*
 * Settles once, at construction, whether a session bus can be used, and keeps its address.
 * connection() and exportAddress() both follow from that result, so later changes to the
 * environment do not alter it.
 */
#include "platform/SessionBus.h"

#include <sys/stat.h>

#include <QDir>
#include <QtDebug>

namespace duovella {

namespace {
const QString kNoBusConnection = QStringLiteral("duovella-no-session-bus");

bool isSocket(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}
}  // namespace

SessionBus::SessionBus(const QProcessEnvironment& environment) : address_(addressIn(environment)) {
  if (!address_) {
    qInfo(
        "No session bus (%s is unset and XDG_RUNTIME_DIR holds no bus): running without notifications, "
        "keychain and desktop settings.",
        qPrintable(kAddressVariable));
  }
}

std::optional<QString> SessionBus::addressIn(const QProcessEnvironment& environment) {
  const QString address = environment.value(kAddressVariable);
  // An inherited "disabled:" is final: the runtime folder is not searched, even if it holds a
  // socket.
  if (address == kNoBusAddress) return std::nullopt;
  if (!address.isEmpty()) return address;
  const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
  if (runtime.isEmpty()) return std::nullopt;
  const QString socket = QDir(runtime).filePath(QStringLiteral("bus"));
  if (!isSocket(socket)) return std::nullopt;
  // With XDG_RUNTIME_DIR at /run/user/1000 this gives unix:path=/run/user/1000/bus.
  return QStringLiteral("unix:path=") + socket;
}

QDBusConnection SessionBus::connection() const {
  // No connection is registered under this name, so Qt returns a disconnected one.
  if (!address_) return QDBusConnection(kNoBusConnection);
  return QDBusConnection::sessionBus();
}

void SessionBus::exportAddress() const {
  qputenv(qPrintable(kAddressVariable), address_.value_or(kNoBusAddress).toUtf8());
}

}  // namespace duovella
