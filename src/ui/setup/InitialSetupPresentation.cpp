#include "ui/setup/InitialSetupPresentation.h"

#include "model/Rgba.h"
#include "ui/kit/QtColor.h"
#include "ui/kit/Theme.h"

namespace duovella {

namespace {
const Rgba kHealthTint{0.94, 0.44, 0.58, 1};
}  // namespace

QColor InitialSetupPresentation::healthTint() { return toQColor(kHealthTint); }

double InitialSetupPresentation::indicatorWidth(int index, int step) { return index == step ? 26 : 8; }

QColor InitialSetupPresentation::indicatorColor(int index, int step, const QColor& accent, const QColor& inkMuted) {
  return index <= step ? accent : Theme::withOpacity(inkMuted, 0.28);
}

QString InitialSetupPresentation::mainButtonTitle(int step) {
  return step == 0 ? QStringLiteral("下一步") : QStringLiteral("前往伴侣配对");
}

QString InitialSetupPresentation::permissionChipText(bool done) {
  return done ? QStringLiteral("已开启 ✓") : QStringLiteral("开启");
}

}  // namespace duovella
