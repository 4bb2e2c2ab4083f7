#pragma once
// The care gestures as the screens name them: the QML enumeration `CareAction` (CareAction.Hug …
// CareAction.Goodnight), in dock order, with the model's gesture of each.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "model/QuickCareAction.h"

namespace duovella::CareAction {
Q_NAMESPACE
QML_ELEMENT

// Any number fits, so a value QML passes that is no gesture stays a value to refuse.
enum Action : int { Hug, Water, Charge, Goodnight };
Q_ENUM_NS(Action)

// Absent for a value outside the enumeration (QML passes any number).
std::optional<QuickCareAction> toModel(Action action);
Action fromModel(QuickCareAction action);
// Every gesture in dock order.
QList<Action> all();
// The gesture's raw value ("hug"); empty outside the enumeration.
QString name(Action action);

}  // namespace duovella::CareAction
