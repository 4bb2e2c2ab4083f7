#include "ui/dashboard/dock/CareButtonFeedback.h"

#include <QQmlEngine>

#include "platform/Clock.h"
#include "platform/Platform.h"
#include "ui/dashboard/dock/CareDockPresentation.h"
#include "ui/kit/Motion.h"
#include "ui/shell/UiContext.h"

namespace duovella {

CareButtonFeedback::CareButtonFeedback(QObject* parent) : QObject(parent) {}

QList<int> CareButtonFeedback::ripple() const { return rippleId_ ? QList<int>{rippleId_} : QList<int>(); }

QList<int> CareButtonFeedback::burst() const { return burstId_ ? QList<int>{burstId_} : QList<int>(); }

Clock* CareButtonFeedback::clock() const {
  QQmlEngine* engine = qmlEngine(this);
  UiContext* ui = engine ? UiContext::of(*engine) : nullptr;
  return ui ? ui->platform().clock : nullptr;
}

bool CareButtonFeedback::reduceMotion() const {
  QQmlEngine* engine = qmlEngine(this);
  UiContext* ui = engine ? UiContext::of(*engine) : nullptr;
  return ui && ui->motion() && ui->motion()->reduceMotion();
}

void CareButtonFeedback::setFlashed(bool value) {
  if (isFlashed_ == value) return;
  isFlashed_ = value;
  Q_EMIT flashChanged();
}

void CareButtonFeedback::trigger() {
  const int reset = ++resetGeneration_;
  const int cleanup = ++cleanupGeneration_;
  Clock* c = clock();
  if (!reduceMotion()) {
    ++tapTrigger_;
    Q_EMIT tapTriggerChanged();
    rippleId_ = ++lastId_;
    burstId_ = ++lastId_;
    Q_EMIT effectsChanged();
    if (c) {
      c->callAfter(CareDockPresentation::cleanupDelay(), this, [this, cleanup] {
        if (cleanup != cleanupGeneration_) return;
        rippleId_ = 0;
        burstId_ = 0;
        Q_EMIT effectsChanged();
      });
    }
  }
  setFlashed(true);
  if (c) {
    c->callAfter(CareDockPresentation::resetDelay(), this, [this, reset] {
      if (reset == resetGeneration_) setFlashed(false);
    });
  }
}

}  // namespace duovella
