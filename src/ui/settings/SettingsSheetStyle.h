#pragma once
// The settings sheet's colour and column measure, for QML as the singleton `SettingsSheetStyle`:
// the top of the gradient behind it and equal flexible columns.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>

#include "ui/kit/MascotStyles.h"

namespace duovella {

class SettingsSheetStyle : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static constexpr double kGradientTopOpacity = 0.45;

  using QObject::QObject;

  // The top of the gradient: the style's first aurora colour at 0.45 (its bottom is the canvas).
  Q_INVOKABLE static QColor gradientTopColor(duovella::MascotStyles::Style style);
  // The width of each of `columns` equal columns `spacing` apart in `totalWidth`, at least `minimum`.
  Q_INVOKABLE static double columnWidth(double totalWidth, int columns, double spacing, double minimum = 0);
};

}  // namespace duovella
