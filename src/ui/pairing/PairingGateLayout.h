#pragma once
// The pairing gate's sizes that grow with the height it is given: spacing, mascot, card insets and
// the code box inset, all in points.

#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace duovella {

struct PairingGateLayout {
  Q_GADGET
  QML_VALUE_TYPE(pairingGateLayout)
  Q_PROPERTY(double sectionSpacing MEMBER sectionSpacing FINAL)
  Q_PROPERTY(double mascotSize MEMBER mascotSize FINAL)
  Q_PROPERTY(double stageCardPad MEMBER stageCardPad FINAL)
  Q_PROPERTY(double cardPad MEMBER cardPad FINAL)
  Q_PROPERTY(double codeBoxVerticalPad MEMBER codeBoxVerticalPad FINAL)
  Q_PROPERTY(double placeholderDiameter MEMBER placeholderDiameter FINAL)

 public:
  double sectionSpacing = 14;
  double mascotSize = 72;
  double stageCardPad = 18;
  double cardPad = 16;
  double codeBoxVerticalPad = 12;
  // The dashed circle of the partner's empty place.
  double placeholderDiameter = 72 * 0.88;

  static PairingGateLayout forHeight(double height);
  bool operator==(const PairingGateLayout&) const = default;
};

}  // namespace duovella
