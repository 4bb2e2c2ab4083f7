#pragma once
// The header row above the metric cards: whose board it is and how old the numbers are.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace duovella {

struct MetricHeaderContent {
  Q_GADGET
  QML_VALUE_TYPE(metricHeaderContent)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString syncText MEMBER syncText)
  Q_PROPERTY(QString avatarStyle MEMBER avatarStyle)
  Q_PROPERTY(QString mood MEMBER mood)

 public:
  QString title;
  QString syncText;
  // Raw values of the mascot style and of the stress mood.
  QString avatarStyle;
  QString mood;

  bool operator==(const MetricHeaderContent&) const = default;
};

}  // namespace duovella
