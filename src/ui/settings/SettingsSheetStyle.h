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
  static constexpr double kGradientTopOpacity = 0.45;

  using QObject::QObject;

  // The top of the gradient: the style's first aurora colour at 0.45 (its bottom is the canvas).
  Q_INVOKABLE static QColor gradientTopColor(const QString& style);
  // The width of each of `columns` equal columns `spacing` apart in `totalWidth`, at least `minimum`.
  Q_INVOKABLE static double columnWidth(double totalWidth, int columns, double spacing, double minimum = 0);
};

}  // namespace duovella
