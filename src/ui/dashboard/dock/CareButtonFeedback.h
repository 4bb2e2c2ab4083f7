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
  Q_PROPERTY(bool isFlashed READ isFlashed NOTIFY flashChanged FINAL)
  Q_PROPERTY(bool showSentLabel READ showSentLabel NOTIFY flashChanged FINAL)
  // Counted once per tap while motion is allowed; each change restarts the keyframes.
  Q_PROPERTY(int tapTrigger READ tapTrigger NOTIFY tapTriggerChanged FINAL)
  // The identity of the current ring and of the current burst, as one-element repeater models
  // (empty for none): a new identity is a fresh view.
  Q_PROPERTY(QList<int> ripple READ ripple NOTIFY effectsChanged FINAL)
  Q_PROPERTY(QList<int> burst READ burst NOTIFY effectsChanged FINAL)

 public:
  // Uses the clock and the reduce-motion switch of the `App` of the engine that made it.
  explicit CareButtonFeedback(QObject* parent = nullptr);

  bool isFlashed() const { return isFlashed_; }
  bool showSentLabel() const { return isFlashed_; }
  int tapTrigger() const { return tapTrigger_; }
  QList<int> ripple() const;
  QList<int> burst() const;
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
  int rippleId_ = 0;
  int burstId_ = 0;
  int lastId_ = 0;
  // A pending reset or clean-up runs only while its generation is still the current one.
  int resetGeneration_ = 0;
  int cleanupGeneration_ = 0;
};

}  // namespace duovella
