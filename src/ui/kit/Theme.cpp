
/*
 * Computes each scheme-dependent colour from scheme_ when it is read, without a cache. A change of
 * scheme therefore only has to store the new value and emit schemeChanged, after which QML
 * bindings read the getters again. A new colour needs its getter here and a property with that
 * notify signal, or its bindings keep the old scheme's colour.
 */
#include "ui/kit/Theme.h"

#include "ui/kit/HealingTheme.h"
#include "ui/kit/QtColor.h"
#include "ui/shell/UiContext.h"

namespace duovella {

Theme* Theme::create(QQmlEngine* engine, QJSEngine*) { return UiContext::partOf<Theme>(engine); }

void Theme::setScheme(ColorScheme scheme) {
  if (scheme == scheme_) return;
  // Stored before the signal, since bindings call the getters while it is being emitted.
  scheme_ = scheme;
  Q_EMIT schemeChanged();
}

QColor Theme::resolve(const DynamicColor& color) const { return toQColor(color.resolve(scheme_)); }

QColor Theme::inkPrimary() const { return resolve(HealingTheme::inkPrimary()); }
QColor Theme::inkSecondary() const { return resolve(HealingTheme::inkSecondary()); }
QColor Theme::inkMuted() const { return resolve(HealingTheme::inkMuted()); }
QColor Theme::canvasBase() const { return resolve(HealingTheme::canvasBase()); }
QColor Theme::cardFill() const { return resolve(HealingTheme::cardFill()); }
QColor Theme::cardSecondaryFill() const { return resolve(HealingTheme::cardSecondaryFill()); }
QColor Theme::settingsCardFill() const { return resolve(HealingTheme::settingsCardFill()); }
QColor Theme::inputFieldFill() const { return resolve(HealingTheme::inputFieldFill()); }
QColor Theme::systemGreen() const { return resolve(HealingTheme::systemGreen()); }
QColor Theme::systemOrange() const { return resolve(HealingTheme::systemOrange()); }
QColor Theme::systemRed() const { return resolve(HealingTheme::systemRed()); }
QColor Theme::systemBlue() const { return resolve(HealingTheme::systemBlue()); }
QColor Theme::systemGreenChipFill() const { return withOpacity(systemGreen(), kChipFillOpacity); }
QColor Theme::switchOffTrack() const { return resolve(kSwitchOffTrack); }
double Theme::scrimOpacity() const { return dark() ? 0.45 : 0.25; }

QColor Theme::withOpacity(const QColor& color, double opacity) {
  QColor result = color;
  // Multiplies instead of replacing, so a colour that is already translucent stays so: alpha 0.5
  // at opacity 0.14 gives 0.07, and an opaque colour gives 0.14.
  result.setAlphaF(float(color.alphaF() * opacity));
  return result;
}

}  // namespace duovella
