#pragma once
// The acknowledgement one care button plays on itself after a tap, timed on the project's clock:
// the tinted flash with the sent label until 1.05 s after the last tap and, while motion is
// allowed, a restart of the press and badge keyframes and a fresh ring and particle burst that
// leave 0.76 s later. A further tap cancels what the previous one still had pending.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>

namespace duovella {

class Clock;

class CareButtonFeedback : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The tinted flash, with the sent label in place of the title.
  Q_PROPERTY(bool isFlashed READ isFlashed NOTIFY flashChanged FINAL)
  // Counted once per tap while motion is allowed; each change restarts the keyframes.
  Q_PROPERTY(int tapTrigger READ tapTrigger NOTIFY tapTriggerChanged FINAL)
  // The identity of the current ring and particle burst, which come and go together, as a
  // one-element repeater model (empty for none): a new identity is a fresh view of each.
  Q_PROPERTY(QList<int> effects READ effects NOTIFY effectsChanged FINAL)

 public:
  // Uses the clock and the reduce-motion switch of the `App` of the engine that made it.
  explicit CareButtonFeedback(QObject* parent = nullptr);

  bool isFlashed() const { return isFlashed_; }
  int tapTrigger() const { return tapTrigger_; }
  QList<int> effects() const;
  Q_INVOKABLE void trigger();

 Q_SIGNALS:
  void flashChanged();
  void tapTriggerChanged();
  void effectsChanged();

 private:
  Clock* clock() const;
  bool reduceMotion() const;
  void setFlashed(bool value);

  bool isFlashed_ = false;
  int tapTrigger_ = 0;
  int effectId_ = 0;
  int lastId_ = 0;
  // A pending reset or clean-up runs only while the tap that scheduled it is still the last one.
  int generation_ = 0;
};

}  // namespace duovella
