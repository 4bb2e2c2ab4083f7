#pragma once
// Conversions between the model's colours and Qt's.

#include <QColor>

#include "model/Rgba.h"

namespace duovella {

inline QColor toQColor(const Rgba& color, double opacity = 1) {
  return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha * opacity));
}

inline Rgba toRgba(const QColor& color) { return Rgba{color.redF(), color.greenF(), color.blueF(), color.alphaF()}; }

}  // namespace duovella
