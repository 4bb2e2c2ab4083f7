/*
 * Builds closed outlines from fractions of a rectangle's size and turns them into SVG path text.
 * The builders return a list that starts with one move, continues with lines or curves and ends
 * with a close; svgPathText then walks that list in order and writes one command per element. The
 * ellipse skips the list and is written straight as arc text. Both writers pass their coordinates
 * through number.
 */
#include "ui/MascotShapes.h"

#include <QStringList>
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

// Four decimals without trailing zeros ("12", "0.8", "28.224"); called for every path drawn.
QString number(double value) {
  // Anything that four decimals would round to zero becomes plain 0 first, so -0.00001 is written
  // without a minus sign.
  if (std::abs(value) < 5e-5) value = 0;
  QString text = QString::number(value, 'f', 4);
  // The fixed format puts a point before the decimals, so trimming zeros stops there: "10.0000"
  // becomes "10." and then "10", keeping the zero of the ten.
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == QLatin1Char('0')) --end;
  if (end > 0 && text[end - 1] == QLatin1Char('.')) --end;
  text.truncate(end);
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
}  // namespace

// Runs along the flat bottom from left to right, then counter-clockwise through six curves back to
// the starting point. Only the width and height are used, so the outline is laid out from the
// origin, not from the rectangle's position.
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

// Two curves meet at the tip and end at the bottom right; the close draws the straight base. As
// with the cloud, the rectangle's position plays no part.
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

MascotPath PuffyStarShape::path(const QRectF& rect) {
  const QPointF c = rect.center();
  const double outer = 0.49 * std::min(rect.width(), rect.height());
  const double inner = 0.72 * outer;
  std::array<QPointF, 10> p;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting at -90 degrees, which is up because y grows downwards.
    // Even indexes are tips and odd ones the dents between them: in a 100 by 100 rectangle at the
    // origin the radii are 49 and 35.28, and p[0] is (50, 1).
    const double angle = i * (2 * std::numbers::pi / 10) - std::numbers::pi / 2;
    const double radius = i % 2 == 0 ? outer : inner;
    p[i] = QPointF(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
  }
  MascotPath path;
  const QPointF start = midpoint(p[9], p[0]);
  path.push_back(moveTo(start.x(), start.y()));
  // The star's points serve as controls and the curves join at the midpoints between them, so
  // neighbouring curves share a tangent and no corner shows. At k = 9 the index wraps to p[0],
  // which ends the last curve exactly at the start.
  for (int k = 0; k < 10; ++k) path.push_back(quadTo(midpoint(p[k], p[(k + 1) % 10]), p[k]));
  path.push_back(close());
  return path;
}

QString svgPathText(const MascotPath& path) {
  QStringList parts;
  for (const PathElement& element : path) {
    switch (element.kind) {
      case PathElement::Kind::moveTo:
        parts << QStringLiteral("M %1 %2").arg(number(element.to.x()), number(element.to.y()));
        break;
      case PathElement::Kind::lineTo:
        parts << QStringLiteral("L %1 %2").arg(number(element.to.x()), number(element.to.y()));
        break;
      case PathElement::Kind::quadTo:
        // SVG wants the control point before the end point, the reverse of the order quadTo takes
        // them in.
        parts << QStringLiteral("Q %1 %2 %3 %4")
                     .arg(number(element.control.x()), number(element.control.y()), number(element.to.x()),
                          number(element.to.y()));
        break;
      case PathElement::Kind::close:
        parts << QStringLiteral("Z");
        break;
    }
  }
  return parts.join(QLatin1Char(' '));
}

QString svgEllipseText(const QRectF& rect) {
  const double rx = rect.width() / 2;
  const double ry = rect.height() / 2;
  const QPointF c = rect.center();
  auto arc = [&](double x, double y) {
    return QStringLiteral("A %1 %2 0 0 1 %3 %4").arg(number(rx), number(ry), number(x), number(y));
  };
  // Goes right, bottom, left, top and back to the right, clockwise on screen through the sweep
  // flag 1. A single arc could not do it, since SVG drops an arc whose two ends coincide.
  return QStringLiteral("M %1 %2 %3 %4 %5 %6 Z")
      .arg(number(c.x() + rx), number(c.y()), arc(c.x(), c.y() + ry), arc(c.x() - rx, c.y()), arc(c.x(), c.y() - ry),
           arc(c.x() + rx, c.y()));
}

}  // namespace duovella
