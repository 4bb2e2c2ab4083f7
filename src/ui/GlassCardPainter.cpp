/*
 * Paints one gradient-filled shape or outline, chosen by the rim flag. Setters that see a changed
 * value emit looksChanged, which the constructor ties to update(), so a property change leads to a
 * later repaint through paint().
 */
#include "ui/GlassCardPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace duovella {

GlassCardPainter::GlassCardPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &GlassCardPainter::looksChanged, this, [this] { update(); });
}

void GlassCardPainter::setRim(bool rim) {
  if (rim == rim_) return;
  rim_ = rim;
  Q_EMIT looksChanged();
}

void GlassCardPainter::setCornerRadius(double radius) {
  if (qFuzzyCompare(radius, cornerRadius_)) return;
  cornerRadius_ = radius;
  Q_EMIT looksChanged();
}

void GlassCardPainter::setRimWidth(double width) {
  if (qFuzzyCompare(width, rimWidth_)) return;
  rimWidth_ = width;
  Q_EMIT looksChanged();
}

void GlassCardPainter::setStops(const QVariantList& stops) {
  // Leaving early on an equal list avoids a needless signal and repaint.
  if (stops == stops_) return;
  stops_ = stops;
  Q_EMIT looksChanged();
}

void GlassCardPainter::paint(QPainter* painter) {
  if (width() <= 0 || height() <= 0 || stops_.isEmpty()) return;
  painter->setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
  for (int i = 0; i < stops_.size(); ++i) {
    // Spreads the colours evenly: three stops lie at 0, 0.5 and 1. A single stop is placed at 0,
    // which avoids dividing by zero.
    gradient.setColorAt(stops_.size() == 1 ? 0 : double(i) / (stops_.size() - 1), stops_[i].value<QColor>());
  }
  const double maxRadius = std::min(width(), height()) / 2;
  if (!rim_) {
    QPainterPath body;
    const double r = std::min(cornerRadius_, maxRadius);
    body.addRoundedRect(QRectF(0, 0, width(), height()), r, r);
    painter->fillPath(body, gradient);
    return;
  }
  // Laid inside the outline: the line's centre is inset by half its width.
  const double half = rimWidth_ / 2;
  // For a 200 by 100 item with radius 60 and rim width 1.1, the radius is first capped at 50, then
  // reduced by 0.55 to 49.45, so the stroke's outer edge follows the body's corner.
  const double r = std::max(0.0, std::min(cornerRadius_, maxRadius) - half);
  QPen pen(QBrush(gradient), rimWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawRoundedRect(QRectF(half, half, width() - rimWidth_, height() - rimWidth_), r, r);
}

}  // namespace duovella
