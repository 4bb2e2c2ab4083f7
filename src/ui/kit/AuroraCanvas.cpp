/*
 * Fills the item with a base colour, then lays three radial gradients over it, all in the item's
 * own coordinates, which Qt scales to the texture. A colour that differs from the stored one emits
 * colorsChanged, which the constructor ties to update(), so the setters need no repaint call of
 * their own.
 */
#include "ui/kit/AuroraCanvas.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "model/MascotAvatarStyle.h"
#include "ui/kit/HealingTheme.h"

namespace duovella {

AuroraCanvas::AuroraCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setOpaquePainting(false);
  connect(this, &AuroraCanvas::colorsChanged, this, [this] { update(); });
}

void AuroraCanvas::set(QColor& member, const QColor& color) {
  if (member == color) return;
  member = color;
  Q_EMIT colorsChanged();
}

void AuroraCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  // Rounded up so that a tiny item still gets a pixel: a width of 390 gives ceil(97.5) = 98.
  const QSize texture(int(std::ceil(newGeometry.width() / kScaleDown)),
                      int(std::ceil(newGeometry.height() / kScaleDown)));
  if (!texture.isEmpty() && texture != textureSize()) setTextureSize(texture);
}

void AuroraCanvas::paint(QPainter* painter) {
  const QRectF area(0, 0, width(), height());
  painter->fillRect(area, canvas_);
  // Where each glow sits and how far it reaches does not depend on the style or scheme.
  const auto glows = HealingTheme::auroraGlows(MascotAvatarStyle::cloud, ColorScheme::light);
  for (int i = 0; i < 3; ++i) {
    const QPointF centre(glows[i].centerX * area.width(), glows[i].centerY * area.height());
    QRadialGradient gradient(centre, glows[i].outerRadius, centre, glows[i].innerRadius);
    // Past the outer radius the gradient stays at this clear end colour, so filling the whole area
    // adds nothing there.
    QColor clear = glow_[i];
    clear.setAlphaF(0);
    gradient.setColorAt(0, glow_[i]);
    gradient.setColorAt(1, clear);
    painter->fillRect(area, gradient);
  }
}

}  // namespace duovella
