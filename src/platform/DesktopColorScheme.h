#pragma once
// Follows the desktop's light/dark preference through the freedesktop settings portal
// ("org.freedesktop.appearance" / "color-scheme") and writes it into an Accessibility. Without a
// bus or a portal nothing changes, so the system scheme stays light.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

namespace duovella {

class Accessibility;

class DesktopColorScheme : public QObject {
  Q_OBJECT
 public:
  DesktopColorScheme(QDBusConnection bus, Accessibility& accessibility, QObject* parent = nullptr);

  // Portal values: 1 prefers dark; 0 (no preference) and 2 (prefers light) read as light.
  static bool prefersDark(const QVariant& portalValue);

 private Q_SLOTS:
  void onSettingChanged(const QDBusMessage& message);

 private:
  void apply(const QVariant& value);

  QDBusConnection bus_;
  Accessibility& accessibility_;
};

}  // namespace duovella
