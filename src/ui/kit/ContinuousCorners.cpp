#include "ui/kit/ContinuousCorners.h"

#include <QLineF>
#include <QPointF>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace duovella {

namespace {

// One quarter, with the corner point at the origin, x along the top edge and y down the left:
// from (0, 1) on the left edge to (1, 0) on the top edge, about the centre (1, 1).
using Cubic = std::array<QPointF, 4>;
using Quarter = std::array<Cubic, 4>;

// Height above the top edge of the curve at u = 1 − x, and its slope.
double lift(double u, double n) { return 1 - std::pow(1 - std::pow(u, n), 1 / n); }
double liftSlope(double u, double n) { return std::pow(u, n - 1) * std::pow(1 - std::pow(u, n), 1 / n - 1); }

QPointF cubicAt(const Cubic& c, double t) {
  const double u = 1 - t;
  return u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3];
}

// How far a point lies off the superellipse, measured along the ray from its centre.
double offCurve(const QPointF& p, double n) {
  const double dx = 1 - p.x();
  const double dy = 1 - p.y();
  const double r = std::hypot(dx, dy);
  if (r == 0) return 1;
  const double onCurve = 1 / std::pow(std::pow(std::abs(dx) / r, n) + std::pow(std::abs(dy) / r, n), 1 / n);
  return std::abs(r - onCurve);
}

double worstOffCurve(const Cubic& c, double n) {
  double worst = 0;
  for (int i = 1; i < 24; ++i) worst = std::max(worst, offCurve(cubicAt(c, i / 24.0), n));
  return worst;
}

Quarter fitQuarter(double n) {
  // Two cubics from the top edge to the diagonal. The first keeps both handles on the edge line,
  // so the curvature starts at zero like the edge's; its end and the second cubic follow the
  // superellipse's own tangents, and the first handle's length is searched for the closest fit.
  const double diagonal = std::pow(2.0, -1 / n);
  const double split = 0.86 * diagonal;
  const double splitLift = lift(split, n);
  const double splitSlope = liftSlope(split, n);
  const double edgeReach = split - splitLift / splitSlope;
  const QPointF splitPoint(1 - split, splitLift);
  const auto entry = [&](double handle) {
    return Cubic{QPointF(1, 0), QPointF(1 - handle, 0), QPointF(1 - edgeReach, 0), splitPoint};
  };
  double lo = 0;
  double hi = edgeReach;
  for (int i = 0; i < 40; ++i) {
    const double m1 = lo + (hi - lo) * 0.382;
    const double m2 = lo + (hi - lo) * 0.618;
    if (worstOffCurve(entry(m1), n) < worstOffCurve(entry(m2), n))
      hi = m2;
    else
      lo = m1;
  }
  const Cubic first = entry((lo + hi) / 2);
  const double k = diagonal - split;
  const double diagonalLift = lift(diagonal, n);
  const Cubic second{splitPoint, QPointF(1 - split - k / 3, splitLift + k / 3 * splitSlope),
                     QPointF(1 - diagonal + k / 3, diagonalLift - k / 3), QPointF(1 - diagonal, diagonalLift)};

  // The left half mirrors the top half about the diagonal.
  const auto mirrored = [](const Cubic& c) {
    Cubic m;
    for (int i = 0; i < 4; ++i) m[i] = QPointF(c[i].y(), c[i].x());
    return m;
  };
  const auto reversed = [](const Cubic& c) { return Cubic{c[3], c[2], c[1], c[0]}; };
  return {mirrored(first), mirrored(second), reversed(second), reversed(first)};
}

// The fit depends only on the exponent, which takes few values in practice.
Quarter quarterFor(double n) {
  static std::mutex mutex;
  static std::map<double, Quarter> fitted;
  const std::lock_guard lock(mutex);
  if (auto it = fitted.find(n); it != fitted.end()) return it->second;
  if (fitted.size() > 256) fitted.clear();
  return fitted.emplace(n, fitQuarter(n)).first->second;
}

}  // namespace

ContinuousCorners::Corner ContinuousCorners::corner(const QSizeF& size, double radius) {
  Corner c;
  const double half = std::max(0.0, std::min(size.width(), size.height()) / 2);
  if (!(radius > 0) || half <= 0) return c;
  c.radius = std::min(radius, half);
  c.extent = std::min(kExtent * c.radius, half);
  // As deep on the diagonal as the circular corner: extent (1 − 2^(−1/n)) = r (1 − 1/√2).
  const double depth = c.radius * (1 - std::numbers::sqrt2 / 2);
  c.exponent = std::max(2.0, std::log(2.0) / -std::log(1 - depth / c.extent));
  return c;
}

QPainterPath ContinuousCorners::path(const QRectF& rect, double radius) {
  QPainterPath path;
  const QRectF r = rect.normalized();
  const Corner c = corner(r.size(), radius);
  if (c.extent <= 0) {
    path.addRect(r);
    return path;
  }
  const Quarter quarter = quarterFor(c.exponent);
  const double e = c.extent;
  const auto corner = [&](auto place) {
    for (const Cubic& cubic : quarter) path.cubicTo(place(cubic[1]), place(cubic[2]), place(cubic[3]));
  };
  const auto lineTo = [&](QPointF to) {
    if (QLineF(path.currentPosition(), to).length() > 1e-9) path.lineTo(to);
  };
  path.moveTo(r.left() + e, r.top());
  lineTo(QPointF(r.right() - e, r.top()));
  corner([&](QPointF p) { return QPointF(r.right() - e * p.y(), r.top() + e * p.x()); });
  lineTo(QPointF(r.right(), r.bottom() - e));
  corner([&](QPointF p) { return QPointF(r.right() - e * p.x(), r.bottom() - e * p.y()); });
  lineTo(QPointF(r.left() + e, r.bottom()));
  corner([&](QPointF p) { return QPointF(r.left() + e * p.y(), r.bottom() - e * p.x()); });
  lineTo(QPointF(r.left(), r.top() + e));
  corner([&](QPointF p) { return QPointF(r.left() + e * p.x(), r.top() + e * p.y()); });
  path.closeSubpath();
  return path;
}

}  // namespace duovella
