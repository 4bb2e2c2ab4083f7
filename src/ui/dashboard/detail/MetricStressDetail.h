#pragma once
// The stress section of the metric detail sheet: the scale's state and the two pill values.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace duovella {

struct MetricStressDetail {
  Q_GADGET
  QML_VALUE_TYPE(metricStressDetail)
  Q_PROPERTY(bool hasReading MEMBER hasReading)
  Q_PROPERTY(double scaleOpacity MEMBER scaleOpacity)
  Q_PROPERTY(double markerX MEMBER markerX)
  Q_PROPERTY(QString hrvValue MEMBER hrvValue)
  Q_PROPERTY(QString restingValue MEMBER restingValue)

 public:
  // A heart-rate-variability reading is there: the marker is drawn.
  bool hasReading = false;
  double scaleOpacity = 0.3;
  // The marker's left edge on the scale.
  double markerX = 0;
  QString hrvValue;
  QString restingValue;

  bool operator==(const MetricStressDetail&) const = default;
};

}  // namespace duovella
