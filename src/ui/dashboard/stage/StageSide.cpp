/*
 * Holds one mascot's squish state and signals only real changes; a call that alters just the
 * spring emits squishSpringChanged and leaves squishChanged silent.
 */
#include "ui/dashboard/stage/StageSide.h"

namespace duovella {

StageSide::StageSide(QObject* parent) : QObject(parent) {}

void StageSide::setSquishing(bool value, double response, double dampingFraction) {
  if (squishResponse_ != response || squishDampingFraction_ != dampingFraction) {
    squishResponse_ = response;
    squishDampingFraction_ = dampingFraction;
    Q_EMIT squishSpringChanged();
  }
  if (isSquishing_ == value) return;
  isSquishing_ = value;
  Q_EMIT squishChanged();
}

}  // namespace duovella
