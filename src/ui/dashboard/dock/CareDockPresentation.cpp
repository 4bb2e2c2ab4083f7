#include "ui/dashboard/dock/CareDockPresentation.h"

#include "ui/kit/HealingTheme.h"
#include "ui/kit/QtColor.h"
#include "ui/shell/UiContext.h"

namespace duovella {

namespace {
QuickCareAction actionOf(const QString& raw) {
  return QuickCareAction::fromRawValue(raw).value_or(QuickCareAction::hug);
}
ColorScheme schemeOf(bool dark) { return dark ? ColorScheme::dark : ColorScheme::light; }
}  // namespace

QStringList CareDockPresentation::actions() {
  QStringList raws;
  for (const QuickCareAction& action : QuickCareAction::allCases()) raws.append(action.rawValue());
  return raws;
}

QString CareDockPresentation::titleOf(QuickCareAction action) {
  switch (action.value()) {
    case QuickCareAction::Value::hug:
      return QStringLiteral("抱抱");
    case QuickCareAction::Value::water:
      return QStringLiteral("喝水");
    case QuickCareAction::Value::charge:
      return QStringLiteral("充电");
    case QuickCareAction::Value::goodnight:
      return QStringLiteral("晚安");
  }
  return {};
}

QString CareDockPresentation::badgeGlyphOf(QuickCareAction action) { return particleSymbolsOf(action).first(); }

QStringList CareDockPresentation::particleSymbolsOf(QuickCareAction action) {
  switch (action.value()) {
    case QuickCareAction::Value::hug:
      return {QStringLiteral("☁️"), QStringLiteral("💗"), QStringLiteral("💞")};
    case QuickCareAction::Value::water:
      return {QStringLiteral("🧋"), QStringLiteral("💧"), QStringLiteral("✨")};
    case QuickCareAction::Value::charge:
      return {QStringLiteral("⚡️"), QStringLiteral("✨"), QStringLiteral("🔋")};
    case QuickCareAction::Value::goodnight:
      return {QStringLiteral("🌙"), QStringLiteral("⭐"), QStringLiteral("✨")};
  }
  return {};
}

Rgba CareDockPresentation::backgroundOf(QuickCareAction action, bool flashed, ColorScheme scheme) {
  return flashed ? action.pillBackground().resolve(scheme) : HealingTheme::cardSecondaryFill().resolve(scheme);
}

Rgba CareDockPresentation::borderOf(QuickCareAction action, bool flashed, ColorScheme scheme) {
  if (flashed) return HealingTheme::withOpacity(action.pillForeground().resolve(scheme), 0.32);
  return HealingTheme::withOpacity(Rgba::white(), scheme == ColorScheme::dark ? 0.12 : 0.90);
}

QString CareDockPresentation::title(const QString& action) const { return titleOf(actionOf(action)); }

QString CareDockPresentation::badgeGlyph(const QString& action) const { return badgeGlyphOf(actionOf(action)); }

QStringList CareDockPresentation::particleSymbols(const QString& action) const {
  return particleSymbolsOf(actionOf(action));
}

QColor CareDockPresentation::background(const QString& action, bool flashed, bool dark) const {
  return toQColor(backgroundOf(actionOf(action), flashed, schemeOf(dark)));
}

QColor CareDockPresentation::border(const QString& action, bool flashed, bool dark) const {
  return toQColor(borderOf(actionOf(action), flashed, schemeOf(dark)));
}

QColor CareDockPresentation::pillBackground(const QString& action, bool dark) const {
  return toQColor(actionOf(action).pillBackground().resolve(schemeOf(dark)));
}

QColor CareDockPresentation::pillForeground(const QString& action, bool dark) const {
  return toQColor(actionOf(action).pillForeground().resolve(schemeOf(dark)));
}

}  // namespace duovella
