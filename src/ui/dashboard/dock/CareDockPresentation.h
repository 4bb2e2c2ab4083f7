#pragma once
// The care dock's per-gesture constants (titles, badge glyphs, particle symbols and paths), its
// timings and its resting and flashed colours; the QML singleton `CareDockPresentation`.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "model/ColorScheme.h"
#include "model/QuickCareAction.h"
#include "model/Rgba.h"

namespace duovella {

class CareDockPresentation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // Raw values of the gestures, left to right.
  Q_PROPERTY(QStringList actions READ actions CONSTANT)
  Q_PROPERTY(QString sentLabel READ sentLabel CONSTANT)
  Q_PROPERTY(QList<double> particleOffsetsX READ particleOffsetsX CONSTANT)
  Q_PROPERTY(QList<double> particleHeights READ particleHeights CONSTANT)
  // Seconds after a tap: the flash ends, the ring and particles are removed.
  Q_PROPERTY(double resetDelay READ resetDelay CONSTANT)
  Q_PROPERTY(double cleanupDelay READ cleanupDelay CONSTANT)

 public:
  explicit CareDockPresentation(QObject* parent = nullptr) : QObject(parent) {}

  static QStringList actions();
  static QString sentLabel() { return QStringLiteral("已送出 ✓"); }
  static QList<double> particleOffsetsX() { return {-22, 0, 22}; }
  static QList<double> particleHeights() { return {54, 72, 56}; }
  static double resetDelay() { return 1.05; }
  static double cleanupDelay() { return 0.76; }

  static QString titleOf(QuickCareAction action);
  static QString badgeGlyphOf(QuickCareAction action);
  static QStringList particleSymbolsOf(QuickCareAction action);
  static Rgba backgroundOf(QuickCareAction action, bool flashed, ColorScheme scheme);
  static Rgba borderOf(QuickCareAction action, bool flashed, ColorScheme scheme);

  // Unknown raw values read as hug.
  Q_INVOKABLE QString title(const QString& action) const;
  Q_INVOKABLE QString badgeGlyph(const QString& action) const;
  Q_INVOKABLE QStringList particleSymbols(const QString& action) const;
  // The middle particle is drawn larger.
  Q_INVOKABLE double particleFontSize(int index) const { return index == 1 ? 18 : 15; }
  Q_INVOKABLE QColor background(const QString& action, bool flashed, bool dark) const;
  Q_INVOKABLE QColor border(const QString& action, bool flashed, bool dark) const;
  // The gesture's own pill colours in a scheme.
  Q_INVOKABLE QColor pillBackground(const QString& action, bool dark) const;
  Q_INVOKABLE QColor pillForeground(const QString& action, bool dark) const;
};

}  // namespace duovella
