#include "ui/setup/InitialSetupPresentation.h"

#include "model/MascotAvatarStyle.h"
#include "ui/kit/QtColor.h"
#include "ui/shell/UiContext.h"

namespace duovella {

namespace {
QColor styleTint(const QString& style) { return toQColor(MascotAvatarStyle::from(style).primaryTint()); }

QColor faded(QColor color, double opacity) {
  color.setAlphaF(float(color.alphaF() * opacity));
  return color;
}
}  // namespace

QStringList InitialSetupPresentation::styles() const {
  QStringList raw;
  for (const auto& style : MascotAvatarStyle::allCases()) raw.append(style.rawValue());
  return raw;
}

double InitialSetupPresentation::indicatorWidth(int index, int step) const { return index == step ? 26 : 8; }

QColor InitialSetupPresentation::indicatorColor(int index, int step, const QColor& accent,
                                                const QColor& inkMuted) const {
  return index <= step ? accent : faded(inkMuted, 0.28);
}

QString InitialSetupPresentation::prefillNickname(const QString& storedNickname) const {
  return storedNickname == kDefaultNickname ? QString() : storedNickname;
}

QString InitialSetupPresentation::nicknameToSave(const QString& typed) const {
  const QString trimmed = typed.trimmed();
  return trimmed.isEmpty() ? kDefaultNickname : trimmed;
}

QString InitialSetupPresentation::mainButtonTitle(int step) const {
  return step == 0 ? QStringLiteral("下一步") : QStringLiteral("前往伴侣配对");
}

QString InitialSetupPresentation::permissionChipText(bool done) const {
  return done ? QStringLiteral("已开启 ✓") : QStringLiteral("开启");
}

QColor InitialSetupPresentation::styleCellFill(const QString& style, bool selected,
                                               const QColor& inputFieldFill) const {
  return selected ? faded(styleTint(style), 0.16) : inputFieldFill;
}

QColor InitialSetupPresentation::styleCellOutline(const QString& style, bool selected) const {
  return selected ? styleTint(style) : QColor(Qt::transparent);
}

}  // namespace duovella
