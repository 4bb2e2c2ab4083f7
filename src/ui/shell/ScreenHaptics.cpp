/*
 * Translates the haptic names QML passes into the platform's enums and plays them. The named
 * impact looks up its style and hands over to the enum version. An unknown name logs a warning and
 * plays nothing, while a null haptics pointer makes the calls return silently, before the name is
 * even looked at.
 */
#include "ui/shell/ScreenHaptics.h"

#include <QHash>
#include <QtDebug>

#include "platform/Haptics.h"
#include "ui/shell/UiContext.h"

namespace duovella {

ScreenHaptics* ScreenHaptics::create(QQmlEngine* engine, QJSEngine*) {
  return UiContext::partOf<ScreenHaptics>(engine);
}

void ScreenHaptics::impact(const QString& style, double intensity) {
  if (!haptics_) return;
  // Built on the first call that reaches it and shared by later ones.
  static const QHash<QString, Haptics::ImpactStyle> styles = {
      {QStringLiteral("light"), Haptics::ImpactStyle::light}, {QStringLiteral("medium"), Haptics::ImpactStyle::medium},
      {QStringLiteral("heavy"), Haptics::ImpactStyle::heavy}, {QStringLiteral("soft"), Haptics::ImpactStyle::soft},
      {QStringLiteral("rigid"), Haptics::ImpactStyle::rigid},
  };
  const auto found = styles.constFind(style);
  if (found == styles.constEnd()) {
    qWarning("Unknown haptic style \"%s\"", qUtf8Printable(style));
    return;
  }
  // A negative intensity, such as the -1 used when QML leaves it out, selects the platform
  // default; 0 is passed on unchanged.
  impact(found.value(), intensity < 0 ? Haptics::kDefaultIntensity : intensity);
}

void ScreenHaptics::impact(Haptics::ImpactStyle style, double intensity) {
  if (haptics_) haptics_->impact(style, intensity);
}

void ScreenHaptics::notification(const QString& kind) {
  if (!haptics_) return;
  if (kind == QLatin1String("success"))
    haptics_->notification(Haptics::NotificationKind::success);
  else if (kind == QLatin1String("warning"))
    haptics_->notification(Haptics::NotificationKind::warning);
  else if (kind == QLatin1String("error"))
    haptics_->notification(Haptics::NotificationKind::error);
  else
    qWarning("Unknown notification haptic \"%s\"", qUtf8Printable(kind));
}

}  // namespace duovella
