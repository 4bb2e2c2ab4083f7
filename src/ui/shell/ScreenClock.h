#pragma once
// The project's clock as the screens use it, as the QML singleton `Clock`: every timed step of a
// screen goes through it, so tests drive them by advancing the clock.

#include <QtQml/qqmlregistration.h>

#include <QJSValue>
#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace duovella {

class Clock;

class ScreenClock : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Clock)
  QML_SINGLETON

 public:
  explicit ScreenClock(Clock& clock, QObject* parent = nullptr) : QObject(parent), clock_(clock) {}
  static ScreenClock* create(QQmlEngine* engine, QJSEngine*);

  // Seconds since the reference date.
  Q_INVOKABLE double now() const;
  // Calls `callback` once `seconds` have passed, unless `context` (when given) is gone by then.
  Q_INVOKABLE void after(double seconds, const QJSValue& callback, QObject* context = nullptr);

 private:
  Clock& clock_;
};

}  // namespace duovella
