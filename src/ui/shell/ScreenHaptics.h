#pragma once
// The platform's haptics as the screens play them, as the QML singleton `Haptics`.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

#include "platform/Haptics.h"

class QQmlEngine;
class QJSEngine;

namespace duovella {

class ScreenHaptics : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Haptics)
  QML_SINGLETON

 public:
  explicit ScreenHaptics(Haptics* haptics, QObject* parent = nullptr) : QObject(parent), haptics_(haptics) {}
  static ScreenHaptics* create(QQmlEngine* engine, QJSEngine*);

  // `style` is "light", "medium", "heavy", "soft" or "rigid"; `intensity` from 0 to 1, or the
  // generator's default when left out.
  Q_INVOKABLE void impact(const QString& style, double intensity = -1);
  void impact(Haptics::ImpactStyle style, double intensity = Haptics::kDefaultIntensity);
  // "success", "warning" or "error".
  Q_INVOKABLE void notification(const QString& kind);

 private:
  Haptics* haptics_;
};

}  // namespace duovella
