/*
 * Each tap takes the next generation number, starts its effects at once and queues callbacks on
 * the clock to end them. A callback captures its tap's number and does nothing once a later tap
 * has moved the counter on. With taps at 0 s and 0.5 s, the callback due at 1.05 s finds
 * generation 2 instead of 1, and the flash ends at 1.55 s.
 */
#include "ui/dashboard/dock/CareButtonFeedback.h"

#include <QQmlEngine>

#include "platform/Clock.h"
#include "platform/Platform.h"
#include "ui/dashboard/dock/CareDockPresentation.h"
#include "ui/kit/Motion.h"
#include "ui/shell/UiContext.h"

namespace duovella {

CareButtonFeedback::CareButtonFeedback(QObject* parent) : QObject(parent) {}

QList<int> CareButtonFeedback::effects() const { return effectId_ ? QList<int>{effectId_} : QList<int>(); }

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
  const int generation = ++generation_;
  Clock* c = clock();
  if (!reduceMotion()) {
    ++tapTrigger_;
    Q_EMIT tapTriggerChanged();
    // lastId_ keeps counting while effectId_ falls back to 0, so a new burst doesn't repeat the
    // previous id and the repeater sees a changed model.
    effectId_ = ++lastId_;
    Q_EMIT effectsChanged();
    if (c) {
      c->callAfter(CareDockPresentation::cleanupDelay(), this, [this, generation] {
        if (generation != generation_) return;
        effectId_ = 0;
        Q_EMIT effectsChanged();
      });
    }
  }
  setFlashed(true);
  if (c) {
    c->callAfter(CareDockPresentation::resetDelay(), this, [this, generation] {
      if (generation == generation_) setFlashed(false);
    });
  }
}

}  // namespace duovella
