#pragma once
// The header row above the metric cards: whose board it is and how old the numbers are.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

#include "ui/kit/MascotStyles.h"

namespace duovella {

struct MetricHeaderContent {
  Q_GADGET
  QML_VALUE_TYPE(metricHeaderContent)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString syncText MEMBER syncText)
  Q_PROPERTY(duovella::MascotStyles::Style avatarStyle MEMBER avatarStyle)
  Q_PROPERTY(duovella::MascotStyles::Mood mood MEMBER mood)

 public:
  QString title;
  QString syncText;
  MascotStyles::Style avatarStyle = MascotStyles::Cloud;
  MascotStyles::Mood mood = MascotStyles::Relaxed;

  bool operator==(const MetricHeaderContent&) const = default;
};

}  // namespace duovella
