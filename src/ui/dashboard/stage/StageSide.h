#pragma once
// One mascot of the dashboard's stage at play: whether it squishes, the spring its last squish
// change moves along, and the heart bursts floating over it.

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "ui/dashboard/stage/DashboardHeartBursts.h"

namespace duovella {

class StageSide : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The dashboard presenter owns one per mascot.")
  Q_PROPERTY(bool isSquishing READ isSquishing NOTIFY squishChanged FINAL)
  // The spring (response in seconds, damping fraction) that carries the mascot into or out of its squish.
  // It changes before the flag, so that an animation of the flag's change already moves along it.
  Q_PROPERTY(double squishResponse READ squishResponse NOTIFY squishSpringChanged FINAL)
  Q_PROPERTY(double squishDampingFraction READ squishDampingFraction NOTIFY squishSpringChanged FINAL)
  Q_PROPERTY(duovella::DashboardHeartBursts* heartBursts READ heartBursts CONSTANT FINAL)

 public:
  explicit StageSide(QObject* parent = nullptr);

  bool isSquishing() const { return isSquishing_; }
  double squishResponse() const { return squishResponse_; }
  double squishDampingFraction() const { return squishDampingFraction_; }
  DashboardHeartBursts* heartBursts() { return &heartBursts_; }

  void setSquishing(bool value, double response, double dampingFraction);

 Q_SIGNALS:
  void squishSpringChanged();
  void squishChanged();

 private:
  bool isSquishing_ = false;
  double squishResponse_ = 0.15;
  double squishDampingFraction_ = 0.42;
  DashboardHeartBursts heartBursts_;
};

}  // namespace duovella
