#pragma once
// The desktop session's bus, looked for before anything connects to it: the address in
// DBUS_SESSION_BUS_ADDRESS, else the user's bus socket in XDG_RUNTIME_DIR. Without either there
// is no bus: libdbus and GLib would otherwise start `dbus-launch` on their own (and may leave its
// daemon behind), so the app runs without its bus-backed services and says so once.

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QString>
#include <optional>

namespace duovella {

class SessionBus {
 public:
  static inline const QString kAddressVariable = QStringLiteral("DBUS_SESSION_BUS_ADDRESS");

  // Looks for the bus in `environment`.
  explicit SessionBus(const QProcessEnvironment& environment);

  // The address to connect to, or nothing when no session bus runs.
  static std::optional<QString> addressIn(const QProcessEnvironment& environment);

  bool available() const { return address_.has_value(); }
  const std::optional<QString>& address() const { return address_; }
  // The session bus, or a connection that never connects when there is none.
  QDBusConnection connection() const;
  // Writes what was found into this process's DBUS_SESSION_BUS_ADDRESS, for the libraries that
  // connect by themselves (Qt's accessibility bridge, the keychain's): the bus found in
  // XDG_RUNTIME_DIR, or, without a bus, "disabled:", which libdbus and GLib refuse at once instead
  // of launching a bus. Call before the QGuiApplication exists.
  void exportAddress() const;
  static inline const QString kNoBusAddress = QStringLiteral("disabled:");

 private:
  std::optional<QString> address_;
};

}  // namespace duovella
