#pragma once
// What one metric card of the dashboard grid shows: title and symbol, badge, value with its
// trailing word or bolt and the space before them, progress and tint.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>

#include "ui/dashboard/MetricKind.h"

namespace duovella {

struct MetricCardContent {
  Q_GADGET
  QML_VALUE_TYPE(metricCardContent)
  Q_PROPERTY(duovella::MetricKind::Kind kind MEMBER kind)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString symbol MEMBER symbol)
  Q_PROPERTY(QString badge MEMBER badge)
  Q_PROPERTY(bool badgeCapsule MEMBER badgeCapsule)
  Q_PROPERTY(QString value MEMBER value)
  Q_PROPERTY(double valueSize MEMBER valueSize)
  Q_PROPERTY(double valueSpacing MEMBER valueSpacing)
  Q_PROPERTY(QString unit MEMBER unit)
  Q_PROPERTY(bool unitTinted MEMBER unitTinted)
  Q_PROPERTY(bool showsBolt MEMBER showsBolt)
  Q_PROPERTY(double progress MEMBER progress)
  Q_PROPERTY(QColor tint MEMBER tint)
  Q_PROPERTY(bool opensDetail MEMBER opensDetail)

 public:
  MetricKind::Kind kind = MetricKind::Stress;
  QString title;
  // A system-symbol name.
  QString symbol;
  QString badge;
  // The badge sits on a tinted capsule.
  bool badgeCapsule = false;
  QString value;
  double valueSize = 34;
  // Between the value and the word or bolt after it.
  double valueSpacing = 4;
  // The word after the value (band word, "BPM", "步"); empty for none.
  QString unit;
  // The word is in the card's tint, else in the secondary ink.
  bool unitTinted = false;
  bool showsBolt = false;
  // Unclamped; the capsule clamps it when drawing.
  double progress = 0;
  QColor tint;
  bool opensDetail = false;

  bool operator==(const MetricCardContent&) const = default;
};

}  // namespace duovella
