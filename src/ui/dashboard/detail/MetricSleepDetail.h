#pragma once
// The sleep section of the metric detail sheet: stage fractions and percents, the stage bar's
// widths, the three tiles' texts, the same per stage in bar order, and the evaluation sentence.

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
  Q_PROPERTY(double deepWidth MEMBER deepWidth)
  Q_PROPERTY(double coreWidth MEMBER coreWidth)
  Q_PROPERTY(double remWidth MEMBER remWidth)
  Q_PROPERTY(QString deepHours MEMBER deepHours)
  Q_PROPERTY(QString coreHours MEMBER coreHours)
  Q_PROPERTY(QString remHours MEMBER remHours)
  Q_PROPERTY(QString deepSubLine MEMBER deepSubLine)
  Q_PROPERTY(QString coreSubLine MEMBER coreSubLine)
  Q_PROPERTY(QString remSubLine MEMBER remSubLine)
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
  // Widths of the stage bar's three capsules for the bar width asked for.
  double deepWidth = 0;
  double coreWidth = 0;
  double remWidth = 0;
  QString deepHours;
  QString coreHours;
  QString remHours;
  QString deepSubLine;
  QString coreSubLine;
  QString remSubLine;
  QString evaluation;
  // Deep, core and REM sleep.
  QList<MetricSleepStage> stages;

  bool operator==(const MetricSleepDetail&) const = default;
};

}  // namespace duovella
