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
  // As ints: Qt 6.4's compiled bindings fail to read a value type's enumeration of another type.
  Q_PROPERTY(int avatarStyle READ avatarStyleValue)
  Q_PROPERTY(int mood READ moodValue)

 public:
  QString title;
  QString syncText;
  MascotStyles::Style avatarStyle = MascotStyles::Cloud;
  MascotStyles::Mood mood = MascotStyles::Relaxed;

  bool operator==(const MetricHeaderContent&) const = default;

  int avatarStyleValue() const { return avatarStyle; }
  int moodValue() const { return mood; }
};

}  // namespace duovella
