#pragma once
// The dashboard's header row and four metric cards as texts, symbols, progress and tints, from one
// snapshot; the QML singleton `MetricCardPresentation`.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>

#include "model/Rgba.h"
#include "model/VitalSnapshot.h"
#include "platform/Instant.h"
#include "ui/dashboard/cards/MetricCardContent.h"
#include "ui/dashboard/cards/MetricHeaderContent.h"

class QQmlEngine;
class QJSEngine;

namespace duovella {

class Clock;

class MetricCardPresentation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The cards in grid order: left to right, then the next row.
  Q_PROPERTY(QStringList cardKinds READ cardKinds CONSTANT)

 public:
  // The low-battery pink.
  static constexpr Rgba kLowBatteryTint{0.94, 0.44, 0.52, 1};
  static constexpr double kMinimumFraction = 0.08;
  static constexpr double kMinimumFillWidth = 10;

  explicit MetricCardPresentation(const Clock* clock, QObject* parent = nullptr);
  static MetricCardPresentation* create(QQmlEngine* engine, QJSEngine*);

  static QStringList cardKinds();

  static MetricHeaderContent headerFor(const VitalSnapshot& snapshot, bool isMe, Instant now);
  // `kind` is one of cardKinds(); anything else gives an empty card.
  static MetricCardContent cardFor(const VitalSnapshot& snapshot, const QString& kind, const QColor& themeTint);
  static QColor batteryTint(const VitalSnapshot& snapshot, const QColor& themeTint);
  static QString stressBadge(const VitalSnapshot& snapshot);
  static QString sleepBadge(const VitalSnapshot& snapshot);
  // Width of the capsule's filled part in a capsule `width` wide.
  static double progressFillWidth(double progress, double width);

  Q_INVOKABLE duovella::MetricHeaderContent header(const QVariant& snapshot, bool isMe) const;
  Q_INVOKABLE duovella::MetricCardContent card(const QVariant& snapshot, const QString& kind,
                                               const QColor& themeTint) const;
  Q_INVOKABLE double fillWidth(double progress, double width) const { return progressFillWidth(progress, width); }

 private:
  const Clock* clock_;
};

}  // namespace duovella
