/*
 * Translates gestures between the QML enumeration and the model in both directions. The names and
 * the full list are built on these two conversions, so the texts and the order come from the
 * model.
 */
#include "ui/dashboard/CareAction.h"

namespace duovella::CareAction {

std::optional<QuickCareAction> toModel(Action action) {
  switch (action) {
    case Hug:
      return QuickCareAction::hug;
    case Water:
      return QuickCareAction::water;
    case Charge:
      return QuickCareAction::charge;
    case Goodnight:
      return QuickCareAction::goodnight;
  }
  // The enumeration is a plain int underneath, so a 7 from QML matches no case and ends here.
  return std::nullopt;
}

Action fromModel(QuickCareAction action) {
  switch (action.value()) {
    case QuickCareAction::Value::hug:
      return Hug;
    case QuickCareAction::Value::water:
      return Water;
    case QuickCareAction::Value::charge:
      return Charge;
    case QuickCareAction::Value::goodnight:
      return Goodnight;
  }
  return Hug;
}

QString name(Action action) {
  const std::optional<QuickCareAction> gesture = toModel(action);
  return gesture ? gesture->rawValue() : QString();
}

QList<Action> all() {
  QList<Action> actions;
  // A gesture added to the model also needs a case in fromModel, or it would be listed as Hug.
  for (const QuickCareAction& action : QuickCareAction::allCases()) actions.append(fromModel(action));
  return actions;
}

}  // namespace duovella::CareAction
