/*
 * Derives a colour recipe from the tint and the scheme and paints either the filled body or the
 * stroked rim from it, both along the same diagonal gradient. The constructor and the setters go
 * through rebuild(), which replaces recipe_ before it emits looksChanged, so bindings that read
 * the shadow values then see the new ones.
 */
#include "ui/kit/GlassCardPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/kit/ContinuousCorners.h"
#include "ui/kit/QtColor.h"

namespace duovella {

GlassCardPainter::GlassCardPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  rebuild();
}

void GlassCardPainter::setRim(bool rim) {
  if (rim == rim_) return;
  rim_ = rim;
  rebuild();
}

void GlassCardPainter::setCornerRadius(double radius) {
  // The comparison is relative, so nothing but 0 itself matches the initial 0.
  if (qFuzzyCompare(radius, cornerRadius_)) return;
  cornerRadius_ = radius;
  rebuild();
}

void GlassCardPainter::setTintColor(const QColor& tint) {
  if (tint == tint_) return;
  tint_ = tint;
  rebuild();
}

void GlassCardPainter::setDark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  rebuild();
}

QColor GlassCardPainter::shadowColor() const { return toQColor(recipe_.shadowColor); }

void GlassCardPainter::rebuild() {
  recipe_ = HealingTheme::glassCard(toRgba(tint_), dark_ ? ColorScheme::dark : ColorScheme::light);
  update();
  Q_EMIT looksChanged();
}

void GlassCardPainter::paint(QPainter* painter) {
  if (width() <= 0 || height() <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  const auto& stops = rim_ ? recipe_.rimStops : recipe_.bodyStops;
  QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
  for (size_t i = 0; i < stops.size(); ++i) gradient.setColorAt(double(i) / (stops.size() - 1), toQColor(stops[i]));
  const double maxRadius = std::min(width(), height()) / 2;
  if (!rim_) {
    painter->fillPath(ContinuousCorners::path(QRectF(0, 0, width(), height()), cornerRadius_), gradient);
    return;
  }
  // Laid inside the outline: the line's centre is inset by half its width.
  const double line = recipe_.rimWidth;
  const double half = line / 2;
  const double r = std::max(0.0, std::min(cornerRadius_, maxRadius) - half);
  painter->setPen(QPen(QBrush(gradient), line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter->setBrush(Qt::NoBrush);
  painter->drawPath(ContinuousCorners::path(QRectF(half, half, width() - line, height() - line), r));
}

}  // namespace duovella
