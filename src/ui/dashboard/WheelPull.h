#pragma once
// A touchpad or mouse wheel pulled down while the dashboard's column is at its top, added up like a
// drag: past the threshold it asks for the same refresh as a pull.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <optional>

namespace duovella {

class WheelPull : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // How far the column must be pulled down, in points, to start a refresh.
  Q_PROPERTY(double threshold READ threshold CONSTANT FINAL)

 public:
  static constexpr double kThreshold = 64;
  // Wheel steps belong to one pull while they come less than this many seconds apart.
  static constexpr double kGapSeconds = 0.3;
  // A wheel notch reports 120 and counts 30 points.
  static constexpr double kAnglePerPoint = 4;

  explicit WheelPull(QObject* parent = nullptr) : QObject(parent) {}

  static constexpr double threshold() { return kThreshold; }
  // The pull added up so far, in points.
  double pull() const { return pull_; }
  // One wheel event at `now` (seconds on the project's clock), `phase` a Qt::ScrollPhase; true when
  // it takes the pull past the threshold, which starts the next pull from nothing.
  Q_INVOKABLE bool add(double pixelDeltaY, double angleDeltaY, int phase, double now, bool atTop);

 private:
  double pull_ = 0;
  std::optional<double> lastAt_;
};

}  // namespace duovella
