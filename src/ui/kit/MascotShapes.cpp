/*
 * Describes the mascot outlines as lists of path elements scaled to a rectangle, and converts such
 * lists into Qt paths for filling and stroking.
 */
#include "ui/kit/MascotShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace duovella {

namespace {
PathElement moveTo(double x, double y) { return {PathElement::Kind::moveTo, {x, y}, {}}; }
PathElement lineTo(double x, double y) { return {PathElement::Kind::lineTo, {x, y}, {}}; }
PathElement quadTo(QPointF to, QPointF control) { return {PathElement::Kind::quadTo, to, control}; }
PathElement close() { return {PathElement::Kind::close, {}, {}}; }

QPointF midpoint(QPointF a, QPointF b) { return (a + b) / 2; }

}  // namespace

// Runs along the flat base, up the right side, over the top and down the left. Only the
// rectangle's size is used, so the path always lies relative to (0, 0).
MascotPath CloudMascotShape::path(const QRectF& rect) {
  const double w = rect.width();
  const double h = rect.height();
  auto p = [&](double fx, double fy) { return QPointF(fx * w, fy * h); };
  return {
      moveTo(0.24 * w, 0.92 * h),           lineTo(0.76 * w, 0.92 * h),           quadTo(p(0.96, 0.68), p(0.96, 0.92)),
      quadTo(p(0.78, 0.42), p(0.97, 0.46)), quadTo(p(0.50, 0.14), p(0.72, 0.12)), quadTo(p(0.22, 0.42), p(0.28, 0.12)),
      quadTo(p(0.04, 0.68), p(0.03, 0.46)), quadTo(p(0.24, 0.92), p(0.04, 0.92)), close(),
  };
}

MascotPath RoundedCatEarShape::path(const QRectF& rect) {
  const double w = rect.width();
  const double h = rect.height();
  auto p = [&](double fx, double fy) { return QPointF(fx * w, fy * h); };
  return {
      moveTo(0.12 * w, 0.95 * h),
      quadTo(p(0.50, 0.08), p(0.22, 0.18)),
      quadTo(p(0.88, 0.95), p(0.78, 0.18)),
      close(),
  };
}

// Ten corners, 36 degrees apart from the top, alternate between the outer and inner radius. A 92 ×
// 90 box gives 44.1 and about 31.8. Unlike the other outlines, this one follows the rectangle's
// position.
MascotPath PuffyStarShape::path(const QRectF& rect) {
  const QPointF c = rect.center();
  const double outer = 0.49 * std::min(rect.width(), rect.height());
  const double inner = 0.72 * outer;
  std::array<QPointF, 10> p;
  for (int i = 0; i < 10; ++i) {
    const double angle = i * (2 * std::numbers::pi / 10) - std::numbers::pi / 2;
    const double radius = i % 2 == 0 ? outer : inner;
    p[i] = QPointF(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
  }
  MascotPath path;
  const QPointF start = midpoint(p[9], p[0]);
  path.push_back(moveTo(start.x(), start.y()));
  // Each corner is only a control point between two edge midpoints, which rounds the tips and
  // joins the curves smoothly. The modulo brings the last curve back to the start.
  for (int k = 0; k < 10; ++k) path.push_back(quadTo(midpoint(p[k], p[(k + 1) % 10]), p[k]));
  path.push_back(close());
  return path;
}

QPainterPath painterPath(const MascotPath& path) {
  QPainterPath out;
  for (const PathElement& element : path) {
    switch (element.kind) {
      case PathElement::Kind::moveTo:
        out.moveTo(element.to);
        break;
      case PathElement::Kind::lineTo:
        out.lineTo(element.to);
        break;
      case PathElement::Kind::quadTo:
        // Qt takes the control point first, the reverse of PathElement's order.
        out.quadTo(element.control, element.to);
        break;
      case PathElement::Kind::close:
        out.closeSubpath();
        break;
    }
  }
  return out;
}

}  // namespace duovella
