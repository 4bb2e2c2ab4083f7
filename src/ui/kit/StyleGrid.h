#pragma once
// The style grid as the setup and the settings sheet lay it out, for QML as the singleton
// `StyleGrid`: three equal columns 10 points apart, each at least 10 wide, and a cell's fill,
// tinted in its style while selected, and outline, drawn only then.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>

#include "ui/kit/MascotStyles.h"

namespace duovella {

class StyleGrid : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int columns READ columns CONSTANT FINAL)
  // Between columns and between rows.
  Q_PROPERTY(double spacing READ spacing CONSTANT FINAL)

 public:
  static constexpr int kColumns = 3;
  static constexpr double kSpacing = 10;
  static constexpr double kMinimumCellWidth = 10;

  using QObject::QObject;

  static int columns() { return kColumns; }
  static double spacing() { return kSpacing; }
  // Each cell's width in a grid `gridWidth` wide.
  Q_INVOKABLE static double cellWidth(double gridWidth);
  // The style's tint at `selectedOpacity` while selected, else `unselectedFill`.
  Q_INVOKABLE static QColor cellFill(duovella::MascotStyles::Style style, bool selected, double selectedOpacity,
                                     const QColor& unselectedFill);
  // The style's tint while selected, else the same tint fully transparent.
  Q_INVOKABLE static QColor cellOutline(duovella::MascotStyles::Style style, bool selected);
};

}  // namespace duovella
