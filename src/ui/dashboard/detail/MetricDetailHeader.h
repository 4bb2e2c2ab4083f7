#pragma once
// The header card of the metric detail sheet: whose values they are, how old, the headline value
// and its encouraging sentence.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>

#include "ui/kit/MascotStyles.h"

namespace duovella {

struct MetricDetailHeader {
  Q_GADGET
  QML_VALUE_TYPE(metricDetailHeader)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString syncText MEMBER syncText)
  Q_PROPERTY(QString headline MEMBER headline)
  Q_PROPERTY(QString subText MEMBER subText)
  // As ints: Qt 6.4's compiled bindings fail to read a value type's enumeration of another type.
  Q_PROPERTY(int avatarStyle READ avatarStyleValue)
  Q_PROPERTY(int mood READ moodValue)
  Q_PROPERTY(QColor accent MEMBER accent)

 public:
  QString name;
  QString syncText;
  QString headline;
  // Empty when the kind has none (activity).
  QString subText;
  MascotStyles::Style avatarStyle = MascotStyles::Cloud;
  MascotStyles::Mood mood = MascotStyles::Relaxed;
  // The person's style tint.
  QColor accent;

  bool operator==(const MetricDetailHeader&) const = default;

  int avatarStyleValue() const { return avatarStyle; }
  int moodValue() const { return mood; }
};

}  // namespace duovella
