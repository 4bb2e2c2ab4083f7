/*
 * Lets QML read the time and schedule callbacks through the wrapped clock, logging script errors
 * as warnings.
 */
#include "ui/shell/ScreenClock.h"

#include <QPointer>
#include <QtDebug>

#include "platform/Clock.h"
#include "ui/shell/UiContext.h"

namespace duovella {

ScreenClock* ScreenClock::create(QQmlEngine* engine, QJSEngine*) { return UiContext::partOf<ScreenClock>(engine); }

double ScreenClock::now() const { return clock_.now().referenceSeconds(); }

void ScreenClock::after(double seconds, const QJSValue& callback, QObject* context) {
  if (!callback.isCallable()) {
    qWarning("Clock.after needs a function");
    return;
  }
  QPointer<QObject> guard = context;
  // A null guard could mean either that no context was given or that it was destroyed, so the
  // first case is recorded separately.
  const bool guarded = context != nullptr;
  clock_.callAfter(seconds, this, [callback, guard, guarded]() mutable {
    if (guarded && !guard) return;
    const QJSValue result = callback.call();
    if (result.isError()) qWarning("%s", qUtf8Printable(result.toString()));
  });
}

}  // namespace duovella
