#pragma once
// One stage of last night's sleep as the sleep section draws it: its capsule in the stage bar and
// its tile (title, hours, share with description) in the stage colour.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace duovella {

struct MetricSleepStage {
  Q_GADGET
  QML_VALUE_TYPE(metricSleepStage)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString hours MEMBER hours)
  Q_PROPERTY(QString subLine MEMBER subLine)
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(double barWidth MEMBER barWidth)

 public:
  // "deep", "core" or "rem", as the stage's items are named.
  QString name;
  QString title;
  QString hours;
  QString subLine;
  QColor color;
  // The width of the stage's capsule in the stage bar.
  double barWidth = 0;

  bool operator==(const MetricSleepStage&) const = default;
};

}  // namespace duovella

Q_DECLARE_METATYPE(duovella::MetricSleepStage)
