// The three mascot outlines against their worked coordinates, and degenerate rectangles.

#include <gtest/gtest.h>

#include <cmath>

#include "ui/kit/MascotShapes.h"

namespace duovella {
namespace {

using Kind = PathElement::Kind;

void expectPoint(QPointF actual, double x, double y) {
  EXPECT_NEAR(actual.x(), x, 1e-9);
  EXPECT_NEAR(actual.y(), y, 1e-9);
}

TEST(MascotShapesTest, CloudRunsAlongItsFlatBottomAndPeaksAtTheTopPuff) {
  const MascotPath path = CloudMascotShape::path(QRectF(0, 0, 100, 100));
  ASSERT_EQ(path.size(), 9u);
  EXPECT_EQ(path[0].kind, Kind::moveTo);
  expectPoint(path[0].to, 24, 92);
  EXPECT_EQ(path[1].kind, Kind::lineTo);
  expectPoint(path[1].to, 76, 92);
  // The two halves of the top puff meet at its highest point.
  EXPECT_EQ(path[4].kind, Kind::quadTo);
  expectPoint(path[4].to, 50, 14);
  expectPoint(path[4].control, 72, 12);
  expectPoint(path[5].control, 28, 12);
  expectPoint(path[7].to, 24, 92);
  EXPECT_EQ(path[8].kind, Kind::close);
  for (size_t i = 2; i < 8; ++i) EXPECT_EQ(path[i].kind, Kind::quadTo) << i;
}

TEST(MascotShapesTest, CloudIsMirrorSymmetric) {
  const MascotPath path = CloudMascotShape::path(QRectF(0, 0, 200, 80));
  // Step k on the right mirrors step (9 - k) on the left: ends and controls swap halves.
  expectPoint(path[2].to, 200 - path[6].to.x(), path[6].to.y());
  expectPoint(path[3].control, 200 - path[6].control.x(), path[6].control.y());
  expectPoint(path[3].to, 200 - path[5].to.x(), path[5].to.y());
}

TEST(MascotShapesTest, CatEarHasItsTipAtTheTopAndAStraightBottom) {
  const MascotPath path = RoundedCatEarShape::path(QRectF(0, 0, 100, 100));
  ASSERT_EQ(path.size(), 4u);
  expectPoint(path[0].to, 12, 95);
  expectPoint(path[1].to, 50, 8);
  expectPoint(path[2].to, 88, 95);
  // Closing draws the straight bottom edge back to the start.
  EXPECT_EQ(path[3].kind, Kind::close);
}

TEST(MascotShapesTest, StarIsSizedByTheShorterSideAndCentred) {
  const QRectF rect(0, 0, 100, 80);
  const MascotPath path = PuffyStarShape::path(rect);
  ASSERT_EQ(path.size(), 12u);
  const double outer = 0.49 * 80;
  const double inner = 0.72 * outer;
  EXPECT_DOUBLE_EQ(outer, 39.2);
  EXPECT_NEAR(inner, 28.224, 1e-12);
  // Each curve's control is a vertex: p0 first, straight up from the centre (50, 40).
  expectPoint(path[1].control, 50, 0.8);
  for (int k = 0; k < 10; ++k) {
    const QPointF c = path[size_t(k) + 1].control;
    const double radius = std::hypot(c.x() - 50, c.y() - 40);
    EXPECT_NEAR(radius, k % 2 == 0 ? outer : inner, 1e-9) << k;
  }
  // The path starts at the midpoint of p9 and p0 and never passes through a vertex.
  const QPointF p9 = path[10].control;
  expectPoint(path[0].to, (p9.x() + 50) / 2, (p9.y() + 0.8) / 2);
  expectPoint(path[10].to, path[0].to.x(), path[0].to.y());
}

TEST(MascotShapesTest, StarUsesTheRectanglesPositionThroughItsCentre) {
  const MascotPath path = PuffyStarShape::path(QRectF(10, 20, 100, 80));
  expectPoint(path[1].control, 60, 20.8);
}

TEST(MascotShapesTest, ZeroSizedRectanglesGiveDegeneratePaths) {
  for (const MascotPath& path :
       {CloudMascotShape::path(QRectF(0, 0, 0, 0)), RoundedCatEarShape::path(QRectF(0, 0, 0, 0))}) {
    for (const PathElement& element : path) {
      expectPoint(element.to, 0, 0);
      expectPoint(element.control, 0, 0);
    }
  }
  const MascotPath star = PuffyStarShape::path(QRectF(30, 40, 0, 0));
  for (const PathElement& element : star) {
    if (element.kind == Kind::close) continue;
    expectPoint(element.to, 30, 40);
  }
  const QPainterPath drawn = painterPath(star);
  for (int i = 0; i < drawn.elementCount(); ++i) {
    EXPECT_TRUE(std::isfinite(drawn.elementAt(i).x) && std::isfinite(drawn.elementAt(i).y)) << i;
  }
}

TEST(MascotShapesTest, ThePainterPathCarriesEveryStep) {
  // Move, two curves and the closing edge; Qt keeps a quadratic curve as a cubic one with the same
  // end points.
  const QPainterPath ear = painterPath(RoundedCatEarShape::path(QRectF(0, 0, 100, 100)));
  ASSERT_EQ(ear.elementCount(), 8);
  EXPECT_TRUE(ear.elementAt(0).isMoveTo());
  expectPoint(ear.elementAt(0), 12, 95);
  expectPoint(ear.elementAt(3), 50, 8);
  expectPoint(ear.elementAt(6), 88, 95);
  EXPECT_TRUE(ear.elementAt(7).isLineTo());
  expectPoint(ear.elementAt(7), 12, 95);
  EXPECT_TRUE(ear.contains(QPointF(50, 60)));
  EXPECT_FALSE(ear.contains(QPointF(10, 10)));
}

}  // namespace
}  // namespace duovella
