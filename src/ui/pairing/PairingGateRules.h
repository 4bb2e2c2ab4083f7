#pragma once
// The pairing gate's rules as QML reads them: its sizes for a height, when the partner's code may
// be sent, the waiting dots' opacities, the copy button's two faces and when a copy also binds.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "ui/pairing/PairingGateLayout.h"

namespace duovella {

class PairingGateRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The pulse swings between these two; a still screen shows the third.
  Q_PROPERTY(double dotOpacityLow READ dotOpacityLow CONSTANT FINAL)
  Q_PROPERTY(double dotOpacityHigh READ dotOpacityHigh CONSTANT FINAL)
  Q_PROPERTY(double dotOpacityStill READ dotOpacityStill CONSTANT FINAL)
  // One swing of the pulse, in seconds.
  Q_PROPERTY(double dotPulseSeconds READ dotPulseSeconds CONSTANT FINAL)
  // The partner placeholder's dashes (6 on, 5 off) in units of its 2-point stroke.
  Q_PROPERTY(QList<qreal> placeholderDashPattern READ placeholderDashPattern CONSTANT FINAL)
  Q_PROPERTY(double placeholderStrokeWidth READ placeholderStrokeWidth CONSTANT FINAL)
  // The partner-code field capitalises every character and does not correct what is typed.
  Q_PROPERTY(Qt::InputMethodHints codeFieldInputHints READ codeFieldInputHints CONSTANT FINAL)

 public:
  using QObject::QObject;

  static constexpr double kDotOpacityLow = 0.3;
  static constexpr double kDotOpacityHigh = 0.9;
  static constexpr double kDotOpacityStill = 0.7;
  static constexpr int kMinimumJoinCharacters = 4;
  static constexpr double kPlaceholderStroke = 2;

  double dotOpacityLow() const { return kDotOpacityLow; }
  double dotOpacityHigh() const { return kDotOpacityHigh; }
  double dotOpacityStill() const { return kDotOpacityStill; }
  double dotPulseSeconds() const { return 1.0; }
  QList<qreal> placeholderDashPattern() const { return {6 / kPlaceholderStroke, 5 / kPlaceholderStroke}; }
  double placeholderStrokeWidth() const { return kPlaceholderStroke; }
  Qt::InputMethodHints codeFieldInputHints() const { return Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText; }

  Q_INVOKABLE duovella::PairingGateLayout layout(double height) const { return PairingGateLayout::forHeight(height); }

  // The typed code trimmed of white space and line breaks at both ends.
  Q_INVOKABLE static QString trimmedCode(const QString& typed);
  // Whether the join button and the return key send the typed code: at least four characters once
  // trimmed, and no visible bind running.
  Q_INVOKABLE static bool canJoin(const QString& typed, bool cloudWorking);

  // The dots' opacity while no pulse runs, or at the pulse's current end.
  Q_INVOKABLE double dotOpacity(bool motionAllowed, bool pulseDot) const;

  Q_INVOKABLE QString copyButtonText(bool copied) const;
  Q_INVOKABLE QString copyButtonSymbol(bool copied) const;

  // After copying, the phone registers in the copied room unless it is already stored as paired.
  static bool bindsAfterCopy(const std::optional<QString>& pairedRoomCode, const QString& code);
};

}  // namespace duovella
