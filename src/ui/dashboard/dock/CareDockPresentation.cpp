/*
 * Maps each care gesture to its texts, symbols and colours, and supplies the spring keyframes as
 * variant maps that QML can read. The static functions hold the actual tables and work on the
 * model's gesture and colour types. The invokable ones take the QML enumeration, convert it with
 * CareAction::toModel, call their static counterpart or the gesture itself, and turn colours into
 * QColor.
 */
#include "ui/dashboard/dock/CareDockPresentation.h"

#include <QVariantMap>

#include "ui/kit/HealingTheme.h"
#include "ui/kit/QtColor.h"

namespace duovella {

namespace {
ColorScheme schemeOf(bool dark) { return dark ? ColorScheme::dark : ColorScheme::light; }

QVariantMap keyframe(double target, double duration, double response, double bounce) {
  return {{QStringLiteral("target"), target},
          {QStringLiteral("duration"), duration},
          {QStringLiteral("response"), response},
          {QStringLiteral("bounce"), bounce}};
}
}  // namespace

// The scale dips to 0.91, overshoots to 1.045 and settles at 1.0 without bounce. The durations add
// up to 0.09 + 0.15 + 0.22 = 0.46 s, which is inside the 0.76 s clean-up delay.
QVariantList CareDockPresentation::pressKeyframes() {
  return {keyframe(0.91, 0.09, 0.5, 0.15), keyframe(1.045, 0.15, 0.5, 0.3), keyframe(1.0, 0.22, 0.5, 0)};
}

// Negative is up in Qt Quick, so the badge rises by 8 and drops back. Its durations match those of
// badgeScaleKeyframes (0.16 s, then 0.24 s); change both together to keep the hop and the growth
// in step.
QVariantList CareDockPresentation::badgeHopKeyframes() {
  return {keyframe(-8, 0.16, 0.5, 0.3), keyframe(0, 0.24, 0.5, 0)};
}

QVariantList CareDockPresentation::badgeScaleKeyframes() {
  return {keyframe(1.16, 0.16, 0.5, 0.3), keyframe(1.0, 0.24, 0.5, 0)};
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

// The badge shows the gesture's first particle symbol, so reordering a particle list also changes
// the badge. Each gesture's list needs at least one entry, because first() requires a non-empty
// list.
QString CareDockPresentation::badgeGlyphOf(QuickCareAction action) { return particleSymbolsOf(action).first(); }

// The order matters: the symbol at index 0 doubles as the badge, and the one at index 1 is drawn
// at size 18 instead of 15 by particleFontSize.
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

// A flashed border is the gesture's foreground colour at 0.32 opacity. At rest it is white for
// every gesture, faint at 0.12 in the dark scheme and nearly solid at 0.90 in the light one.
Rgba CareDockPresentation::borderOf(QuickCareAction action, bool flashed, ColorScheme scheme) {
  if (flashed) return HealingTheme::withOpacity(action.pillForeground().resolve(scheme), 0.32);
  return HealingTheme::withOpacity(Rgba::white(), scheme == ColorScheme::dark ? 0.12 : 0.90);
}

// The conversion result is tested before it is dereferenced, here and in the functions below,
// since a value from QML need not be one of the enumerators.
QString CareDockPresentation::title(CareAction::Action action) const {
  const auto gesture = CareAction::toModel(action);
  return gesture ? titleOf(*gesture) : QString();
}

QString CareDockPresentation::badgeGlyph(CareAction::Action action) const {
  const auto gesture = CareAction::toModel(action);
  return gesture ? badgeGlyphOf(*gesture) : QString();
}

QStringList CareDockPresentation::particleSymbols(CareAction::Action action) const {
  const auto gesture = CareAction::toModel(action);
  return gesture ? particleSymbolsOf(*gesture) : QStringList();
}

QColor CareDockPresentation::background(CareAction::Action action, bool flashed, bool dark) const {
  const auto gesture = CareAction::toModel(action);
  return gesture ? toQColor(backgroundOf(*gesture, flashed, schemeOf(dark))) : QColor(Qt::transparent);
}

QColor CareDockPresentation::border(CareAction::Action action, bool flashed, bool dark) const {
  const auto gesture = CareAction::toModel(action);
  return gesture ? toQColor(borderOf(*gesture, flashed, schemeOf(dark))) : QColor(Qt::transparent);
}

// Takes no flash state: this is the same colour that background() gives while flashed.
QColor CareDockPresentation::pillBackground(CareAction::Action action, bool dark) const {
  const auto gesture = CareAction::toModel(action);
  return gesture ? toQColor(gesture->pillBackground().resolve(schemeOf(dark))) : QColor(Qt::transparent);
}

QColor CareDockPresentation::pillForeground(CareAction::Action action, bool dark) const {
  const auto gesture = CareAction::toModel(action);
  return gesture ? toQColor(gesture->pillForeground().resolve(schemeOf(dark))) : QColor(Qt::transparent);
}

}  // namespace duovella
