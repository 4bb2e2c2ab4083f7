/*
 * Paints a mascot from its geometry, back to front: glow, ears, tuft, head or shaped body, then
 * the face. Changing style, mood or size rebuilds the geometry and the bounds together, asks for a
 * repaint and emits one signal. The paint call then maps the bounds onto the item's box and hands
 * over to paintMascot, which uses frame coordinates throughout. Each part is drawn in its own box
 * under a temporary transform, while the face arrives already laid out in the frame.
 */
#include "ui/kit/MascotPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>

#include "model/MascotAvatarStyle.h"
#include "model/StressMood.h"
#include "ui/kit/MascotFace.h"
#include "ui/kit/MascotShapes.h"
#include "ui/kit/QtColor.h"

namespace duovella {

namespace {

// The transform that places a part: to its box, then turned about its own origin.
QTransform placement(const MascotPart& part) {
  // QTransform applies the last call to a point first: shift the origin to zero, rotate, shift
  // back, then move to the box. The order matters, as it keeps the turning point fixed: with x =
  // 24 and originX = 26 it stays at 50 whatever the angle.
  QTransform t;
  t.translate(part.x, part.y);
  t.translate(part.originX, part.originY);
  t.rotate(part.rotation);
  t.translate(-part.originX, -part.originY);
  return t;
}

// The body gradient of a part's own box, lightest at the top-leading corner.
QLinearGradient bodyGradient(const std::array<Rgba, 3>& colors, double width, double height) {
  QLinearGradient gradient(QPointF(0, 0), QPointF(width, height));
  // Three colours give stops 0, 0.5 and 1; the cast to double prevents an integer division that
  // would put the middle stop at 0.
  for (size_t i = 0; i < colors.size(); ++i) gradient.setColorAt(double(i) / (colors.size() - 1), toQColor(colors[i]));
  return gradient;
}

QPen rimPen(const QColor& color, double width) {
  return QPen(QBrush(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// Fills the ellipse of the part's box (in the painter's current coordinates).
void fillEllipse(QPainter& p, const QRectF& box, const QBrush& brush) {
  p.setPen(Qt::NoPen);
  p.setBrush(brush);
  p.drawEllipse(box);
}

// A rim laid inside the ellipse of `box`: the line's centre inset by half its width.
void rimInside(QPainter& p, const QRectF& box, const QColor& color, double width) {
  p.setPen(rimPen(color, width));
  p.setBrush(Qt::NoBrush);
  // A width of 2.5 insets the line by 1.25, so it covers the outermost 2.5 of the ellipse and
  // nothing beyond it.
  const double half = width / 2;
  p.drawEllipse(box.adjusted(half, half, -half, -half));
}

void paintPart(QPainter& p, const MascotPart& part, const std::function<void(const QRectF& ownBox)>& draw) {
  p.save();
  // The true argument combines the placement with the current transform; replacing it would lose
  // the scale and shift set in paint. The restore also drops the pen and brush that the callback
  // set.
  p.setTransform(placement(part), true);
  draw(QRectF(0, 0, part.width, part.height));
  p.restore();
}

void paintFace(QPainter& p, const MascotGeometry& g) {
  const MascotFace face = MascotFace::layout(g);
  const QColor ink = toQColor(MascotPalette::faceInk);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 2; ++i) {
    // Half the shorter side makes equal sides a circle and the relaxed eye a capsule: 11 × 4 at s
    // = 100 gets a radius of 2.
    const double r = std::min(face.eyes[i].width(), face.eyes[i].height()) / 2;
    // Set again for each eye, because the catch light leaves the brush white.
    p.setBrush(ink);
    p.drawRoundedRect(face.eyes[i], r, r);
    if (g.hasCatchLight) {
      p.setBrush(Qt::white);
      p.drawEllipse(face.catchLights[i]);
    }
  }
  p.setBrush(toQColor(MascotPalette::blush));
  for (const QRectF& blush : face.blush) p.drawRoundedRect(blush, blush.height() / 2, blush.height() / 2);

  if (g.mouthKind == MascotGeometry::MouthKind::text) {
    p.fillPath(face.mouthGlyph, ink);
    return;
  }
  p.setBrush(g.mouthKind == MascotGeometry::MouthKind::beak ? toQColor(MascotPalette::beak) : ink);
  p.drawRoundedRect(face.mouth, face.mouth.height() / 2, face.mouth.height() / 2);
}

}  // namespace

MascotPainter::MascotPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  // Makes geometry and bounds match the default style, mood and size before any property is set.
  rebuild();
}

void MascotPainter::setStyle(MascotStyles::Style style) {
  if (style == style_) return;
  style_ = style;
  rebuild();
}

void MascotPainter::setMood(MascotStyles::Mood mood) {
  if (mood == mood_) return;
  mood_ = mood;
  rebuild();
}

void MascotPainter::setSize(double size) {
  // The comparison is relative, so tiny rounding differences cause no repaint, while a change to
  // or from exactly 0 still counts.
  if (qFuzzyCompare(size, size_)) return;
  size_ = size;
  rebuild();
}

// Geometry comes first because the bounds derive from it, and the signal last so that its handlers
// read the new values. A negative size is kept in size_ but treated as 0 here.
void MascotPainter::rebuild() {
  geometry_ = MascotGeometry::make(MascotStyles::toModel(style_), MascotStyles::toModel(mood_), std::max(0.0, size_));
  bounds_ = paintedBounds(geometry_);
  update();
  Q_EMIT drawingChanged();
}

void MascotPainter::paint(QPainter* painter) {
  if (geometry_.size <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::TextAntialiasing);
  // The item's box is `bounds_` of the frame; scale in case the item was given another size.
  if (bounds_.width() > 0 && bounds_.height() > 0)
    painter->scale(width() / bounds_.width(), height() / bounds_.height());
  // Applied to points before the scale above, so the top-left of the bounds lands on the item's
  // (0, 0).
  painter->translate(-bounds_.topLeft());
  paintMascot(*painter, geometry_);
}

// Starts from the whole frame, which already holds the highlights, and adds the parts that can
// reach outside it. Turned parts count with the upright box around their rotated corners. At size
// 80 the cloud's glow spans -7.2 to 87.2 across; a margin of 2 and rounding outwards give -10 to
// 90.
QRectF MascotPainter::paintedBounds(const MascotGeometry& g) {
  QRectF box(0, 0, g.size, g.size);
  auto add = [&](const MascotPart& part) {
    if (part.width > 0 && part.height > 0) box |= placement(part).mapRect(QRectF(0, 0, part.width, part.height));
  };
  add(g.glow);
  if (g.earKind != MascotGeometry::EarKind::none) {
    add(g.leftEar);
    add(g.rightEar);
  }
  if (g.hasTuft) {
    add(g.leftFeather);
    add(g.rightFeather);
  }
  if (g.hasHead) add(g.head);
  if (g.hasShapedBody) add(g.body);
  // Room for the anti-aliased edge and a rim centred on an outline.
  const double margin = std::ceil(g.rimWidth / 2) + 1;
  // Half the body rim is enough for ear rims too, as make never gives those a larger width.
  box.adjust(-margin, -margin, margin, margin);
  return QRectF(QPointF(std::floor(box.left()), std::floor(box.top())),
                QPointF(std::ceil(box.right()), std::ceil(box.bottom())));
}

void MascotPainter::paintMascot(QPainter& p, const MascotGeometry& g) {
  const MascotAvatarStyle style = MascotStyles::toModel(g.style);
  const auto body = style.bodyColors();
  const Rgba tint = style.primaryTint();

  // Glow: evenly spaced stops from the inner radius to the transparent outer one.
  paintPart(p, g.glow, [&](const QRectF& own) {
    // The first stop lies at the inner radius, passed last, and the final stop at the outer one.
    // At s = 100 they are 14 and 58, so the middle stop falls at 36.
    QRadialGradient glow(own.center(), g.glowOuterRadius, own.center(), g.glowInnerRadius);
    glow.setColorAt(0, toQColor(tint, 0.32));
    glow.setColorAt(0.5, toQColor(tint, 0.08));
    glow.setColorAt(1, toQColor(tint, 0));
    fillEllipse(p, own, glow);
  });

  // Ears behind the head.
  if (g.earKind != MascotGeometry::EarKind::none) {
    const bool kitty = g.earKind == MascotGeometry::EarKind::kitty;
    for (const MascotPart* ear : {&g.leftEar, &g.rightEar}) {
      paintPart(p, *ear, [&](const QRectF& own) {
        const QLinearGradient gradient = bodyGradient(body, own.width(), own.height());
        if (kitty) {
          const QPainterPath outer = painterPath(RoundedCatEarShape::path(own));
          p.fillPath(outer, gradient);
          p.strokePath(outer, rimPen(toQColor(MascotPalette::earRim), g.earRimWidth));
          const QRectF inner(g.earInner.x, g.earInner.y, g.earInner.width, g.earInner.height);
          // The ear path uses only the rectangle's width and height, so the inner ear is built at
          // zero and then moved to its place in the ear's box.
          p.fillPath(painterPath(RoundedCatEarShape::path(QRectF(0, 0, inner.width(), inner.height())))
                         .translated(inner.topLeft()),
                     toQColor(MascotPalette::kittyEarInner));
          return;
        }
        fillEllipse(p, own, gradient);
        const QRectF inner(g.earInner.x, g.earInner.y, g.earInner.width, g.earInner.height);
        fillEllipse(p, inner,
                    g.earKind == MascotGeometry::EarKind::bunny ? toQColor(MascotPalette::bunnyEarInner)
                                                                : toQColor(MascotPalette::bearEarInner));
        rimInside(p, own, toQColor(MascotPalette::earRim), g.earRimWidth);
      });
    }
  }

  // Chick tuft, behind the head.
  if (g.hasTuft) {
    paintPart(p, g.leftFeather, [&](const QRectF& own) { fillEllipse(p, own, toQColor(MascotPalette::featherLeft)); });
    paintPart(p, g.rightFeather,
              [&](const QRectF& own) { fillEllipse(p, own, toQColor(MascotPalette::featherRight)); });
  }

  if (g.hasHead) {
    paintPart(p, g.head,
              [&](const QRectF& own) { fillEllipse(p, own, bodyGradient(body, own.width(), own.height())); });
    paintPart(p, g.headHighlight,
              [&](const QRectF& own) { fillEllipse(p, own, toQColor(MascotPalette::headHighlight)); });
    // The rim is a separate pass over the same part so that it lies on top of the highlight, which
    // has its own placement.
    paintPart(p, g.head, [&](const QRectF& own) { rimInside(p, own, toQColor(MascotPalette::rim), g.rimWidth); });
  }

  if (g.hasShapedBody) {
    const bool star = style == MascotAvatarStyle::star;
    paintPart(p, g.body, [&](const QRectF& own) {
      const QPainterPath outline = painterPath(star ? PuffyStarShape::path(own) : CloudMascotShape::path(own));
      p.fillPath(outline, bodyGradient(body, own.width(), own.height()));
    });
    paintPart(p, g.bodyHighlight, [&](const QRectF& own) {
      fillEllipse(p, own, toQColor(star ? MascotPalette::starHighlight : MascotPalette::cloudHighlight));
    });
    // The outline is stroked after the highlight for the same layering; here the line is centred
    // on the edge, so half its width falls outside.
    paintPart(p, g.body, [&](const QRectF& own) {
      const QPainterPath outline = painterPath(star ? PuffyStarShape::path(own) : CloudMascotShape::path(own));
      p.strokePath(outline, rimPen(toQColor(MascotPalette::rim), g.rimWidth));
    });
  }

  paintFace(p, g);
}

}  // namespace duovella
