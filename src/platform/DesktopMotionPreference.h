#pragma once
// Follows the desktop's own animation switch through the freedesktop settings portal (GNOME's
// "enable-animations", KDE's "AnimationDurationFactor") and writes it into an Accessibility as
// reduce motion, live. An override (DUOVELLA_REDUCE_MOTION) wins and the portal is not asked.
// Without a bus, a portal or either setting motion stays on, and that is said once in the log.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <array>
#include <optional>

namespace duovella {

class Accessibility;

class DesktopMotionPreference : public QObject {
  Q_OBJECT
 public:
  DesktopMotionPreference(QDBusConnection bus, Accessibility& accessibility, std::optional<bool> reduceMotionOverride,
                          QObject* parent = nullptr);

  // Whether a portal setting turns animations off; nothing for other settings and for values
  // that are not understood.
  static std::optional<bool> animationsOff(const QString& nameSpace, const QString& key, const QVariant& value);

 private Q_SLOTS:
  void onSettingChanged(const QDBusMessage& message);

 private:
  void read(std::size_t source);
  void apply();
  void sayUnreadableOnce();

  QDBusConnection bus_;
  Accessibility& accessibility_;
  // What each desktop's setting says, once known: GNOME's, then KDE's.
  std::array<std::optional<bool>, 2> off_;
  int readsPending_ = 0;
  bool saidUnreadable_ = false;
};

}  // namespace duovella
