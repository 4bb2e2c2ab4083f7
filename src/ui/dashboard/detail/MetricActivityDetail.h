#pragma once
// The activity section of the metric detail sheet: heart rate, distance and energy with their notes.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace duovella {

struct MetricActivityDetail {
  Q_GADGET
  QML_VALUE_TYPE(metricActivityDetail)
  Q_PROPERTY(QString heartValue MEMBER heartValue)
  Q_PROPERTY(QString heartNote MEMBER heartNote)
  Q_PROPERTY(QString distanceValue MEMBER distanceValue)
  Q_PROPERTY(QString distanceNote MEMBER distanceNote)
  Q_PROPERTY(QString energyValue MEMBER energyValue)
  Q_PROPERTY(QString energyNote MEMBER energyNote)

 public:
  QString heartValue;
  QString heartNote;
  QString distanceValue;
  QString distanceNote;
  QString energyValue;
  QString energyNote;

  bool operator==(const MetricActivityDetail&) const = default;
};

}  // namespace duovella
