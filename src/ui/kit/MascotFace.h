#pragma once
// A mascot's face laid out in its s × s frame: two eyes (with their catch-lights), two blush
// capsules and the mouth, as one centred column. A text mouth ("ω", "︵") is its glyph's outline
// from a rounded bold face, placed by the glyph's own bounds.

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <array>

#include "ui/kit/MascotGeometry.h"

namespace duovella {

struct MascotFace {
  std::array<QRectF, 2> eyes;
  std::array<QRectF, 2> catchLights;  // empty boxes when the mood has none
  std::array<QRectF, 2> blush;
  // The mouth's box: a capsule's, or a text mouth's ink bounds.
  QRectF mouth;
  // A text mouth's glyph outline at its place in the frame; empty for capsule mouths.
  QPainterPath mouthGlyph;
  // The face the glyph came from.
  QString mouthFamily;
  int mouthWeight = 0;

  static MascotFace layout(const MascotGeometry& geometry);
  // The face a text mouth is drawn from: a rounded bold face that has the glyph.
  static QFont mouthFont(const QString& mouthText);
};

}  // namespace duovella
