/*
 * Holds the two appearance settings and signals only real changes, so writers may set the same
 * value repeatedly without waking listeners. The environment helpers are static and only report;
 * the setters don't consult them.
 */
#include "platform/Accessibility.h"

#include <QtGlobal>

namespace duovella {

Accessibility::Accessibility(bool reduceMotion, bool systemPrefersDark, QObject* parent)
    : QObject(parent), reduceMotion_(reduceMotion), systemPrefersDark_(systemPrefersDark) {}

std::optional<bool> Accessibility::reduceMotionOverride() {
  // Case and surrounding blanks don't matter: " Yes " is compared as "yes".
  const QByteArray value = qgetenv("DUOVELLA_REDUCE_MOTION").trimmed().toLower();
  // An unset variable and a blank one both arrive here as empty.
  if (value.isEmpty()) return std::nullopt;
  return value == "1" || value == "true" || value == "yes" || value == "on";
}

bool Accessibility::reduceMotionFromEnvironment() { return reduceMotionOverride().value_or(false); }

void Accessibility::setReduceMotion(bool value) {
  if (value == reduceMotion_) return;
  reduceMotion_ = value;
  Q_EMIT reduceMotionChanged();
}

void Accessibility::setSystemPrefersDark(bool value) {
  if (value == systemPrefersDark_) return;
  systemPrefersDark_ = value;
  Q_EMIT systemColorSchemeChanged();
}

}  // namespace duovella
