/*
 * Answers from the arguments and the header's constants alone, so QML and PairingGateActions get
 * the same result for the same input.
 */
#include "ui/pairing/PairingGateRules.h"

#include "model/TextParsing.h"

namespace duovella {

QString PairingGateRules::trimmedCode(const QString& typed) { return typed.trimmed(); }

// Trims the text itself, so raw and trimmed input get the same answer: " ab1 " has three
// characters and is refused, " ab12 " has four and passes.
bool PairingGateRules::canJoin(const QString& typed, bool cloudWorking) {
  return !cloudWorking && text::characterCount(trimmedCode(typed)) >= kMinimumJoinCharacters;
}

double PairingGateRules::dotOpacity(bool motionAllowed, bool pulseDot) const {
  if (!motionAllowed) return kDotOpacityStill;
  return pulseDot ? kDotOpacityHigh : kDotOpacityLow;
}

QString PairingGateRules::copyButtonText(bool copied) const {
  return copied ? QStringLiteral("已复制！快发给 TA 输入吧") : QStringLiteral("复制专属码发给 TA");
}

QString PairingGateRules::copyButtonSymbol(bool copied) const {
  return copied ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("doc.on.doc.fill");
}

// The comparison is exact, including case: paired to "AB12", copying "AB12" does not bind but
// "ab12" does.
bool PairingGateRules::bindsAfterCopy(const std::optional<QString>& pairedRoomCode, const QString& code) {
  return !pairedRoomCode || *pairedRoomCode != code;
}

}  // namespace duovella
