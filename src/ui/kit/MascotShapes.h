#pragma once
// The three mascot outlines (cloud body, cat ear, puffy star) as paths of straight lines and
// quadratic curves, built for a rectangle; the mascot painter fills and strokes them.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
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

QPainterPath painterPath(const MascotPath& path);

}  // namespace duovella
