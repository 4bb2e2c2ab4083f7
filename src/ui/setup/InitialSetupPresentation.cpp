/*
 * Gives the setup's step indicator its widths and colours and its buttons their texts, computed
 * from the arguments alone. The animated versions take both ends from the plain step versions, so
 * changing a width or colour there changes the animation too.
 */
#include "ui/setup/InitialSetupPresentation.h"

#include <algorithm>

#include "model/Rgba.h"
#include "ui/kit/QtColor.h"
#include "ui/kit/Theme.h"

namespace duovella {

namespace {
const Rgba kHealthTint{0.94, 0.44, 0.58, 1};
}  // namespace

QColor InitialSetupPresentation::healthTint() { return toQColor(kHealthTint); }

double InitialSetupPresentation::indicatorWidth(int index, int step) { return index == step ? 26 : 8; }

// Steps already passed keep the accent: at step 1 both capsule 0 and capsule 1 have it.
QColor InitialSetupPresentation::indicatorColor(int index, int step, const QColor& accent, const QColor& inkMuted) {
  return index <= step ? accent : Theme::withOpacity(inkMuted, 0.28);
}

// Progress is not clamped, so an overshoot shows: capsule 1 goes from 8 to 26, which gives 17 at
// 0.5 and 27.8 at 1.1.
double InitialSetupPresentation::indicatorWidthAt(int index, double progress) {
  const double from = indicatorWidth(index, 0);
  return from + (indicatorWidth(index, 1) - from) * progress;
}

QColor InitialSetupPresentation::indicatorColorAt(int index, double progress, const QColor& accent,
                                                  const QColor& inkMuted) {
  const QColor from = indicatorColor(index, 0, accent, inkMuted);
  const QColor to = indicatorColor(index, 1, accent, inkMuted);
  // Clamped because an overshoot would carry the channels past the end colour, possibly out of the
  // 0 to 1 range.
  const double t = std::clamp(progress, 0.0, 1.0);
  // At the exact ends the colour is returned as it is, without rebuilding it from its channels.
  if (t == 0) return from;
  if (t == 1) return to;
  // Channel by channel, as Qt Quick's colour animations blend.
  auto mix = [t](double a, double b) { return a + (b - a) * t; };
  return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                          float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

QString InitialSetupPresentation::mainButtonTitle(int step) {
  return step == 0 ? QStringLiteral("下一步") : QStringLiteral("前往伴侣配对");
}

QString InitialSetupPresentation::permissionChipText(bool done) {
  return done ? QStringLiteral("已开启 ✓") : QStringLiteral("开启");
}

}  // namespace duovella
