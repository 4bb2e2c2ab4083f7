#pragma once
// The care dock's per-gesture constants (titles, badge glyphs, particle symbols and paths), its
// timings, the springs of a button's press and badge keyframes, and its resting and flashed
// colours; the QML singleton `CareDockPresentation`.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "model/ColorScheme.h"
#include "model/QuickCareAction.h"
#include "model/Rgba.h"
#include "ui/dashboard/CareAction.h"

namespace duovella {

class CareDockPresentation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The gestures, left to right.
  Q_PROPERTY(QList<duovella::CareAction::Action> actions READ actions CONSTANT FINAL)
  Q_PROPERTY(QString sentLabel READ sentLabel CONSTANT FINAL)
  Q_PROPERTY(QList<double> particleOffsetsX READ particleOffsetsX CONSTANT FINAL)
  Q_PROPERTY(QList<double> particleHeights READ particleHeights CONSTANT FINAL)
  // Seconds after a tap: the flash ends, the ring and particles are removed.
  Q_PROPERTY(double resetDelay READ resetDelay CONSTANT FINAL)
  Q_PROPERTY(double cleanupDelay READ cleanupDelay CONSTANT FINAL)
  // Spring keyframes (target, duration, response, bounce) of the button's scale and of the
  // badge's hop and scale, each starting from its rest value.
  Q_PROPERTY(QVariantList pressKeyframes READ pressKeyframes CONSTANT FINAL)
  Q_PROPERTY(QVariantList badgeHopKeyframes READ badgeHopKeyframes CONSTANT FINAL)
  Q_PROPERTY(QVariantList badgeScaleKeyframes READ badgeScaleKeyframes CONSTANT FINAL)

 public:
  explicit CareDockPresentation(QObject* parent = nullptr) : QObject(parent) {}

  static QList<CareAction::Action> actions() { return CareAction::all(); }
  static QString sentLabel() { return QStringLiteral("已送出 ✓"); }
  static QList<double> particleOffsetsX() { return {-22, 0, 22}; }
  static QList<double> particleHeights() { return {54, 72, 56}; }
  static double resetDelay() { return 1.05; }
  static double cleanupDelay() { return 0.76; }
  static QVariantList pressKeyframes();
  static QVariantList badgeHopKeyframes();
  static QVariantList badgeScaleKeyframes();

  static QString titleOf(QuickCareAction action);
  static QString badgeGlyphOf(QuickCareAction action);
  static QStringList particleSymbolsOf(QuickCareAction action);
  static Rgba backgroundOf(QuickCareAction action, bool flashed, ColorScheme scheme);
  static Rgba borderOf(QuickCareAction action, bool flashed, ColorScheme scheme);

  // A value outside the enumeration gives empty texts and transparent colours.
  Q_INVOKABLE QString title(duovella::CareAction::Action action) const;
  Q_INVOKABLE QString badgeGlyph(duovella::CareAction::Action action) const;
  // At most three, one per particle path.
  Q_INVOKABLE QStringList particleSymbols(duovella::CareAction::Action action) const;
  // The gesture's name in its items' object names ("hug").
  Q_INVOKABLE QString actionName(duovella::CareAction::Action action) const { return CareAction::name(action); }
  // The middle particle is drawn larger.
  Q_INVOKABLE double particleFontSize(int index) const { return index == 1 ? 18 : 15; }
  Q_INVOKABLE QColor background(duovella::CareAction::Action action, bool flashed, bool dark) const;
  Q_INVOKABLE QColor border(duovella::CareAction::Action action, bool flashed, bool dark) const;
  // The gesture's own pill colours in a scheme.
  Q_INVOKABLE QColor pillBackground(duovella::CareAction::Action action, bool dark) const;
  Q_INVOKABLE QColor pillForeground(duovella::CareAction::Action action, bool dark) const;
};

}  // namespace duovella
