#pragma once
// The outline of a rectangle with continuous corners, for every painter: each corner is a quarter
// superellipse that leaves the straight edges without a jump in curvature, drawn as four cubic
// Béziers. A corner of radius r starts 1.528 r from the corner point and cuts as deep into the
// diagonal as a circular corner of radius r, so it stands in for one at the same radius. Where the
// rectangle is too small the corner shrinks towards a circular arc, so a capsule stays a capsule.

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

namespace duovella {

class ContinuousCorners {
 public:
  // How far from the corner point, in radii, the corner leaves the edges.
  static constexpr double kExtent = 1.528;

  struct Corner {
    double radius = 0;    // after clamping to half the shorter side
    double extent = 0;    // distance from the corner point to where the edges begin to curve
    double exponent = 2;  // of the superellipse |x/extent|^n + |y/extent|^n = 1 about the corner's centre
  };

  // The corner that a rectangle of `size` gets for `radius`.
  static Corner corner(const QSizeF& size, double radius);
  // Clockwise from the top edge, one closed subpath; a plain rectangle for radius 0.
  static QPainterPath path(const QRectF& rect, double radius);
};

}  // namespace duovella
