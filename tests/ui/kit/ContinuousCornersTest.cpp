// Continuous corners: each corner against the superellipse it stands for, the same on every
// corner, shrinking to a circle where the rectangle is too small, and never outside it.

#include <gtest/gtest.h>

#include <QPainterPath>
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/kit/ContinuousCorners.h"

namespace duovella {
namespace {

struct Shape {
  double radius;
  double width;
  double height;
};

// Cards, cells, buttons and pills of the screens, squares, and corners that must shrink.
constexpr Shape kShapes[] = {{24, 170, 150}, {30, 357, 210}, {18, 80, 96}, {15, 100, 90},   {11, 90, 34},
                             {26, 357, 110}, {14, 300, 40},  {20, 40, 40}, {17, 200, 30},   {19, 200, 30},
                             {24, 60, 44},   {100, 120, 30}, {5, 10, 10},  {0.5, 200, 100}, {40, 80, 200}};

// Every point the path draws through: the straight edges' ends and each cubic sampled finely.
std::vector<QPointF> drawnPoints(const QPainterPath& path) {
  std::vector<QPointF> points;
  QPointF current;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.type == QPainterPath::CurveToElement) {
      const QPointF p0 = current, p1 = e, p2 = path.elementAt(i + 1), p3 = path.elementAt(i + 2);
      for (int k = 1; k <= 64; ++k) {
        const double t = k / 64.0, u = 1 - t;
        points.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
      }
      current = p3;
      i += 2;
    } else {
      current = e;
      points.push_back(current);
    }
  }
  return points;
}

// The superellipse of radius r and extent L as the corner's shape: about the centre (L, L) from
// each corner point, |dx|^n + |dy|^n = L^n, with n chosen so that it cuts the diagonal r (1 − 1/√2)
// from the corner point, as a circular corner does.
double superellipseExponent(double radius, double extent) {
  return std::log(2.0) / -std::log(1 - radius * (1 - std::numbers::sqrt2 / 2) / extent);
}

TEST(ContinuousCornersTest, CornersLieOnTheirSuperellipse) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(::testing::Message() << "r " << s.radius << " in " << s.width << "x" << s.height);
    const double half = std::min(s.width, s.height) / 2;
    const double r = std::min(s.radius, half);
    const double extent = std::min(1.528 * r, half);
    const ContinuousCorners::Corner corner = ContinuousCorners::corner(QSizeF(s.width, s.height), s.radius);
    EXPECT_NEAR(corner.radius, r, 1e-12);
    EXPECT_NEAR(corner.extent, extent, 1e-12);
    const double n = superellipseExponent(r, extent);
    EXPECT_NEAR(corner.exponent, n, 1e-9);
    EXPECT_GE(n, 2 - 1e-9);
    EXPECT_LE(n, 3.3);

    const QPainterPath path = ContinuousCorners::path(QRectF(0, 0, s.width, s.height), s.radius);
    double worst = 0;
    for (const QPointF& p : drawnPoints(path)) {
      // Folded into the top-left corner; points on the straight edges lie on the box.
      const double x = std::min(p.x(), s.width - p.x());
      const double y = std::min(p.y(), s.height - p.y());
      if (x >= extent - 1e-9 || y >= extent - 1e-9) {
        EXPECT_NEAR(std::min(x, y), 0, 1e-9);
        continue;
      }
      const double dx = (extent - x) / extent;
      const double dy = (extent - y) / extent;
      const double distance = std::hypot(dx, dy);
      const double onCurve = 1 / std::pow(std::pow(dx / distance, n) + std::pow(dy / distance, n), 1 / n);
      worst = std::max(worst, std::abs(distance - onCurve) * extent);
    }
    // Off by less than a hundredth of a point on these sizes.
    EXPECT_LT(worst, 2e-4 * extent);
    EXPECT_LT(worst, 0.01);
  }
}

TEST(ContinuousCornersTest, EveryCornerMirrorsTheOthers) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(::testing::Message() << "r " << s.radius << " in " << s.width << "x" << s.height);
    const QPainterPath path = ContinuousCorners::path(QRectF(0, 0, s.width, s.height), s.radius);
    const std::vector<QPointF> points = drawnPoints(path);
    // Each point's mirror images across both middles and the centre are drawn too.
    const auto drawn = [&](QPointF q) {
      for (const QPointF& p : points)
        if (std::hypot(p.x() - q.x(), p.y() - q.y()) < 1e-6) return true;
      return false;
    };
    for (size_t i = 0; i < points.size(); i += 7) {
      const QPointF p = points[i];
      EXPECT_TRUE(drawn(QPointF(s.width - p.x(), p.y()))) << p.x() << "," << p.y();
      EXPECT_TRUE(drawn(QPointF(p.x(), s.height - p.y()))) << p.x() << "," << p.y();
    }
    // A square corner is symmetric about its diagonal too.
    if (s.width == s.height) {
      for (size_t i = 0; i < points.size(); i += 7) EXPECT_TRUE(drawn(QPointF(points[i].y(), points[i].x())));
    }
  }
}

TEST(ContinuousCornersTest, LargeRadiiShrinkToACapsule) {
  // A radius of half the height or more is a capsule with round ends, however large.
  const QRectF pill(10, 20, 120, 30);
  for (double radius : {15.0, 40.0, 1e6}) {
    const ContinuousCorners::Corner c = ContinuousCorners::corner(pill.size(), radius);
    EXPECT_DOUBLE_EQ(c.radius, 15);
    EXPECT_DOUBLE_EQ(c.extent, 15);
    EXPECT_DOUBLE_EQ(c.exponent, 2);
    for (const QPointF& p : drawnPoints(ContinuousCorners::path(pill, radius))) {
      if (p.x() > pill.left() + 15 && p.x() < pill.right() - 15) continue;
      const QPointF centre(p.x() < pill.center().x() ? pill.left() + 15 : pill.right() - 15, pill.center().y());
      EXPECT_NEAR(std::hypot(p.x() - centre.x(), p.y() - centre.y()), 15, 0.004);
    }
  }
  // Between there and room for the full corner, the corner flattens gradually towards a circle.
  double previous = 3.3;
  for (double radius : {10.0, 11.0, 12.0, 13.0, 14.0, 14.9}) {
    const double n = ContinuousCorners::corner(pill.size(), radius).exponent;
    EXPECT_LT(n, previous);
    EXPECT_GT(n, 2);
    previous = n;
  }
  // Room enough: the full corner, whose exponent does not depend on the size.
  EXPECT_NEAR(ContinuousCorners::corner(QSizeF(300, 300), 9).exponent, superellipseExponent(1, 1.528), 1e-9);
  EXPECT_NEAR(ContinuousCorners::corner(QSizeF(300, 300), 90).exponent, superellipseExponent(1, 1.528), 1e-9);
}

TEST(ContinuousCornersTest, PathStaysWithinItsRectangle) {
  for (const Shape& s : kShapes) {
    const QRectF box(3.5, -2, s.width, s.height);
    const QPainterPath path = ContinuousCorners::path(box, s.radius);
    // Control points included, so the curves cannot bulge out between samples.
    for (int i = 0; i < path.elementCount(); ++i) {
      const QPointF p = path.elementAt(i);
      EXPECT_GE(p.x(), box.left() - 1e-9);
      EXPECT_LE(p.x(), box.right() + 1e-9);
      EXPECT_GE(p.y(), box.top() - 1e-9);
      EXPECT_LE(p.y(), box.bottom() + 1e-9);
    }
    EXPECT_NEAR(path.boundingRect().left(), box.left(), 1e-9);
    EXPECT_NEAR(path.boundingRect().bottom(), box.bottom(), 1e-9);
    // The edges are straight and flush with the box between the corners.
    EXPECT_TRUE(path.contains(box.center()));
  }
  // No radius, a negative one or no room: the plain rectangle, or nothing.
  for (double radius : {0.0, -4.0}) {
    const QPainterPath plain = ContinuousCorners::path(QRectF(0, 0, 50, 20), radius);
    EXPECT_EQ(plain.boundingRect(), QRectF(0, 0, 50, 20));
    EXPECT_EQ(plain.elementCount(), 5);
  }
  EXPECT_TRUE(ContinuousCorners::path(QRectF(0, 0, 0, 20), 8).boundingRect().isEmpty());
}

}  // namespace
}  // namespace duovella
