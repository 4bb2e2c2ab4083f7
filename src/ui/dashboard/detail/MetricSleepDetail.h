#pragma once
// The sleep section of the metric detail sheet: stage fractions and percents, each stage's capsule
// width and tile texts in bar order, and the evaluation sentence.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QString>

#include "ui/dashboard/detail/MetricSleepStage.h"

namespace duovella {

struct MetricSleepDetail {
  Q_GADGET
  QML_VALUE_TYPE(metricSleepDetail)
  Q_PROPERTY(bool present MEMBER present)
  Q_PROPERTY(double barOpacity MEMBER barOpacity)
  Q_PROPERTY(double deepFraction MEMBER deepFraction)
  Q_PROPERTY(double coreFraction MEMBER coreFraction)
  Q_PROPERTY(double remFraction MEMBER remFraction)
  Q_PROPERTY(qint64 deepPercent MEMBER deepPercent)
  Q_PROPERTY(qint64 corePercent MEMBER corePercent)
  Q_PROPERTY(qint64 remPercent MEMBER remPercent)
  Q_PROPERTY(QString evaluation MEMBER evaluation)
  Q_PROPERTY(QList<duovella::MetricSleepStage> stages MEMBER stages)

 public:
  // Last night's sleep is known (more than 0.05 h).
  bool present = false;
  double barOpacity = 0.25;
  double deepFraction = 0.25;
  double coreFraction = 0.5;
  double remFraction = 0.25;
  qint64 deepPercent = 0;
  qint64 corePercent = 0;
  qint64 remPercent = 0;
  QString evaluation;
  // Deep, core and REM sleep, in bar order; each capsule's width is for the bar width asked for.
  QList<MetricSleepStage> stages;

  bool operator==(const MetricSleepDetail&) const = default;
};

}  // namespace duovella
