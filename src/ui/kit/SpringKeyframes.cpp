/*
 * Turns the QML keyframe list into a KeyframeTrack and samples it: a new initial value or list
 * rebuilds the track, a new time only samples it again.
 */
#include "ui/kit/SpringKeyframes.h"

#include <QVariantMap>

namespace duovella {

SpringKeyframes::SpringKeyframes(QObject* parent) : QObject(parent) {}

void SpringKeyframes::setInitialValue(double value) {
  if (value == initialValue_) return;
  initialValue_ = value;
  rebuild();
}

void SpringKeyframes::setKeyframes(const QVariantList& keyframes) {
  if (keyframes == keyframes_) return;
  keyframes_ = keyframes;
  rebuild();
}

void SpringKeyframes::setTime(double time) {
  if (time == time_) return;
  time_ = time;
  state_ = track_.at(time_);
  Q_EMIT valueChanged();
}

void SpringKeyframes::rebuild() {
  std::vector<KeyframeTrack::Keyframe> list;
  for (const QVariant& entry : keyframes_) {
    const QVariantMap map = entry.toMap();
    KeyframeTrack::Keyframe k;
    // A missing target or duration reads as 0, while a missing response or bounce keeps the
    // Keyframe's own default.
    k.target = map.value(QStringLiteral("target")).toDouble();
    k.duration = map.value(QStringLiteral("duration")).toDouble();
    k.response = map.value(QStringLiteral("response"), k.response).toDouble();
    k.bounce = map.value(QStringLiteral("bounce"), k.bounce).toDouble();
    list.push_back(k);
  }
  track_ = KeyframeTrack(initialValue_, std::move(list));
  // Sampled at the current time before either signal goes out, so handlers already read the new
  // track's value.
  state_ = track_.at(time_);
  Q_EMIT trackChanged();
  Q_EMIT valueChanged();
}

}  // namespace duovella
