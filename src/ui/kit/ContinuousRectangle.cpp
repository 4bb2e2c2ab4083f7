/*
 * Paints a filled outline and then an optional border inside it, both shaped by ContinuousCorners.
 * Each setter ignores a value equal to the stored one; otherwise it stores the value and calls
 * changed(), which schedules a repaint and notifies bindings. The outline and the gradient are
 * built afresh on each paint, so there is no derived state to keep in step.
 */
#include "ui/kit/ContinuousRectangle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/kit/ContinuousCorners.h"

namespace duovella {

ContinuousRectangle::ContinuousRectangle(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ContinuousRectangle::changed() {
  update();
  Q_EMIT looksChanged();
}

void ContinuousRectangle::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  changed();
}

QVariantList ContinuousRectangle::gradientColors() const {
  QVariantList list;
  for (const QColor& c : gradient_) list << c;
  return list;
}

void ContinuousRectangle::setGradientColors(const QVariantList& colors) {
  QList<QColor> gradient;
  for (const QVariant& c : colors) gradient << c.value<QColor>();
  if (gradient == gradient_) return;
  gradient_ = gradient;
  changed();
}

void ContinuousRectangle::setGradientDirection(GradientDirection direction) {
  if (direction == direction_) return;
  direction_ = direction;
  changed();
}

void ContinuousRectangle::setRadius(double radius) {
  if (radius == radius_) return;
  radius_ = radius;
  changed();
}

void ContinuousRectangle::setBorderWidth(double width) {
  if (width == borderWidth_) return;
  borderWidth_ = width;
  changed();
}

void ContinuousRectangle::setBorderColor(const QColor& color) {
  if (color == borderColor_) return;
  borderColor_ = color;
  changed();
}

void ContinuousRectangle::paint(QPainter* painter) {
  if (width() <= 0 || height() <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  const QRectF box(0, 0, width(), height());
  const QPainterPath outline = ContinuousCorners::path(box, radius_);
  // Two colours are the least that make a gradient, which also keeps the divisor size − 1 above
  // zero. Three colours land at 0, 0.5 and 1. A single entry is a flat fill that wins over color_.
  if (gradient_.size() >= 2) {
    const QPointF end = direction_ == GradientDirection::Diagonal ? QPointF(width(), height()) : QPointF(0, height());
    QLinearGradient gradient(QPointF(0, 0), end);
    for (qsizetype i = 0; i < gradient_.size(); ++i)
      gradient.setColorAt(double(i) / (gradient_.size() - 1), gradient_[i]);
    painter->fillPath(outline, gradient);
  } else {
    painter->fillPath(outline, gradient_.size() == 1 ? gradient_.front() : color_);
  }
  // Capped at half the shorter side so the inset box can't turn inside out: a 40 × 20 item with a
  // border of 15 gets 10, and the border then covers the whole shape.
  const double line = std::min(borderWidth_, std::min(width(), height()) / 2);
  if (line <= 0 || borderColor_.alpha() == 0) return;
  // The ring between the outline and the same shape inset by the border's width.
  QPainterPath ring = outline;
  ring.addPath(ContinuousCorners::path(box.adjusted(line, line, -line, -line), std::max(0.0, radius_ - line)));
  // Both outlines run clockwise, so a winding fill would cover the inner shape too.
  ring.setFillRule(Qt::OddEvenFill);
  painter->fillPath(ring, borderColor_);
}

}  // namespace duovella
