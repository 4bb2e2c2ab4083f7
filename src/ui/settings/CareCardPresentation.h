#pragma once
// The fixed colours of the care-notification settings card (status chip, permission button, the
// two switch tints), for QML as the singleton `CareCardPresentation`; those that follow the
// scheme are `Theme`'s.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>

#include "model/Rgba.h"

namespace duovella {

class CareCardPresentation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor chipText READ chipText CONSTANT FINAL)
  Q_PROPERTY(QColor permissionButtonFill READ permissionButtonFill CONSTANT FINAL)
  Q_PROPERTY(QColor stressSwitchTint READ stressSwitchTint CONSTANT FINAL)
  Q_PROPERTY(QColor batterySwitchTint READ batterySwitchTint CONSTANT FINAL)
  Q_PROPERTY(QColor switchKnob READ switchKnob CONSTANT FINAL)

 public:
  static constexpr Rgba kChipText{0.22, 0.68, 0.48, 1};
  static constexpr Rgba kPermissionButtonFill{0.94, 0.46, 0.66, 1};
  static constexpr Rgba kStressSwitchTint{0.94, 0.48, 0.66, 1};
  static constexpr Rgba kBatterySwitchTint{0.32, 0.76, 0.58, 1};

  using QObject::QObject;

  static QColor chipText();
  static QColor permissionButtonFill();
  static QColor stressSwitchTint();
  static QColor batterySwitchTint();
  static QColor switchKnob();
};

}  // namespace duovella
