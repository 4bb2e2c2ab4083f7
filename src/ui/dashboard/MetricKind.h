#pragma once
// The four metric cards as the screens name them: the QML enumeration `MetricKind`
// (MetricKind.Stress … MetricKind.Battery), in grid order, and the detail sheet each opens.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "ui/dashboard/BentoMetricKind.h"

namespace duovella::MetricKind {
Q_NAMESPACE
QML_ELEMENT

// Any number fits, so a value QML passes that is no kind stays a value to refuse.
enum Kind : int { Stress, Sleep, Activity, Battery };
Q_ENUM_NS(Kind)

// The cards left to right, then the next row.
QList<Kind> all();
// "stress", "sleep", "activity" or "battery"; empty outside the enumeration.
QString name(Kind kind);
// The sheet the card opens; absent for the battery card and for values outside the enumeration.
std::optional<BentoMetricKind> detailKind(Kind kind);

}  // namespace duovella::MetricKind
