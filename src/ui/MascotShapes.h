#pragma once
// The three mascot outlines (cloud body, cat ear, puffy star) as paths of straight lines and
// quadratic curves, built for a rectangle; the QML draws them from their SVG path text.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace duovella {

struct PathElement {
  enum class Kind { moveTo, lineTo, quadTo, close };
  Kind kind = Kind::moveTo;
  QPointF to;
  QPointF control;  // quadTo only
  bool operator==(const PathElement&) const = default;
};
using MascotPath = std::vector<PathElement>;

namespace CloudMascotShape {
MascotPath path(const QRectF& rect);
}
namespace RoundedCatEarShape {
MascotPath path(const QRectF& rect);
}
namespace PuffyStarShape {
MascotPath path(const QRectF& rect);
}

// "M x y L … Q cx cy x y … Z", numbers with up to four decimals.
QString svgPathText(const MascotPath& path);
// An ellipse filling `rect`, as four quarter arcs.
QString svgEllipseText(const QRectF& rect);

}  // namespace duovella
