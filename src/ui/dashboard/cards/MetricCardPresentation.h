#pragma once
// The dashboard's header row and four metric cards as texts, symbols, progress and tints, from one
// snapshot; the QML singleton `MetricCardPresentation`.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>

#include "model/Rgba.h"
#include "model/VitalSnapshot.h"
#include "platform/Instant.h"
#include "ui/dashboard/MetricKind.h"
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
  Q_PROPERTY(QList<duovella::MetricKind::Kind> cardKinds READ cardKinds CONSTANT FINAL)

 public:
  // The low-battery pink.
  static constexpr Rgba kLowBatteryTint{0.94, 0.44, 0.52, 1};
  static constexpr double kMinimumFraction = 0.08;
  static constexpr double kMinimumFillWidth = 10;

  explicit MetricCardPresentation(const Clock* clock, QObject* parent = nullptr);
  static MetricCardPresentation* create(QQmlEngine* engine, QJSEngine*);

  static QList<MetricKind::Kind> cardKinds();

  static MetricHeaderContent headerFor(const VitalSnapshot& snapshot, bool isMe, Instant now);
  // A value outside the enumeration gives an empty card that opens nothing.
  static MetricCardContent cardFor(const VitalSnapshot& snapshot, MetricKind::Kind kind, const QColor& themeTint);
  static QColor batteryTint(const VitalSnapshot& snapshot, const QColor& themeTint);
  static QString stressBadge(const VitalSnapshot& snapshot);
  static QString sleepBadge(const VitalSnapshot& snapshot);
  // Width of the capsule's filled part in a capsule `width` wide.
  static double progressFillWidth(double progress, double width);

  Q_INVOKABLE duovella::MetricHeaderContent header(const duovella::VitalSnapshot& snapshot, bool isMe) const;
  Q_INVOKABLE duovella::MetricCardContent card(const duovella::VitalSnapshot& snapshot, duovella::MetricKind::Kind kind,
                                               const QColor& themeTint) const;
  Q_INVOKABLE double fillWidth(double progress, double width) const { return progressFillWidth(progress, width); }
  // The card's name in its items' object names ("stress").
  Q_INVOKABLE QString kindName(duovella::MetricKind::Kind kind) const { return MetricKind::name(kind); }

 private:
  const Clock* clock_;
};

}  // namespace duovella
