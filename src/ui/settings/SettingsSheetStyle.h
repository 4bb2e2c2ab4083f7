#pragma once
// The settings sheet's colours and column measure, for QML as the singleton `SettingsSheetStyle`:
// the gradient behind it, the platform's red and accent, equal flexible columns.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>

#include "model/DynamicColor.h"

namespace duovella {

class SettingsSheetStyle : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static constexpr DynamicColor kSystemRed{{1.0, 0.231, 0.188, 1}, {1.0, 0.271, 0.227, 1}};
  static constexpr DynamicColor kSystemBlue{{0.0, 0.478, 1.0, 1}, {0.039, 0.518, 1.0, 1}};
  static constexpr double kGradientTopOpacity = 0.45;

  using QObject::QObject;

  // The top of the gradient: the style's first aurora colour at 0.45 (its bottom is the canvas).
  Q_INVOKABLE static QColor gradientTopColor(const QString& style);
  // Destructive buttons.
  Q_INVOKABLE static QColor systemRed(bool dark);
  // Toolbar and dialog buttons.
  Q_INVOKABLE static QColor toolbarAccent(bool dark);
  // The width of each of `columns` equal columns `spacing` apart in `totalWidth`, at least `minimum`.
  Q_INVOKABLE static double columnWidth(double totalWidth, int columns, double spacing, double minimum = 0);
};

}  // namespace duovella
