#include "platform/Accessibility.h"

#include <QtGlobal>

namespace duovella {

Accessibility::Accessibility(bool reduceMotion, bool systemPrefersDark, QObject* parent)
    : QObject(parent), reduceMotion_(reduceMotion), systemPrefersDark_(systemPrefersDark) {}

bool Accessibility::reduceMotionFromEnvironment() {
  const QByteArray value = qgetenv("DUOVELLA_REDUCE_MOTION").trimmed().toLower();
  return value == "1" || value == "true" || value == "yes" || value == "on";
}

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
