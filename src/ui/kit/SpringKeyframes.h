#pragma once
// A spring keyframe track for QML: give it the initial value and the keyframes, drive `time`
// (seconds, for instance with SpringKeyframeAnimation) and read `value`.
//   SpringKeyframes {
//       id: press
//       initialValue: 1
//       keyframes: [{ target: 0.91, duration: 0.09, response: 0.5, bounce: 0.15 }, …]
//   }

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariantList>

#include "ui/kit/KeyframeTrack.h"

namespace duovella {

class SpringKeyframes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double initialValue READ initialValue WRITE setInitialValue NOTIFY trackChanged FINAL)
  // Objects with `target`, `duration` (seconds), `response` (seconds) and `bounce`.
  Q_PROPERTY(QVariantList keyframes READ keyframes WRITE setKeyframes NOTIFY trackChanged FINAL)
  Q_PROPERTY(double time READ time WRITE setTime NOTIFY valueChanged FINAL)
  Q_PROPERTY(double value READ value NOTIFY valueChanged FINAL)
  Q_PROPERTY(double velocity READ velocity NOTIFY valueChanged FINAL)
  // Seconds until the track rests on its last target.
  Q_PROPERTY(double duration READ duration NOTIFY trackChanged FINAL)

 public:
  explicit SpringKeyframes(QObject* parent = nullptr);

  double initialValue() const { return initialValue_; }
  void setInitialValue(double value);
  QVariantList keyframes() const { return keyframes_; }
  void setKeyframes(const QVariantList& keyframes);
  double time() const { return time_; }
  void setTime(double time);
  double value() const { return state_.value; }
  double velocity() const { return state_.velocity; }
  double duration() const { return track_.duration(); }

 Q_SIGNALS:
  void trackChanged();
  void valueChanged();

 private:
  void rebuild();

  double initialValue_ = 0;
  QVariantList keyframes_;
  double time_ = 0;
  KeyframeTrack track_;
  SpringMotion::State state_;
};

}  // namespace duovella
