#pragma once
// The aurora backdrop's four layers (canvas colour and three radial glows) painted into one
// image, so they are composed once before they reach the screen. The glows are soft enough to be
// painted at a quarter of the item's resolution and drawn stretched.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QQuickPaintedItem>

namespace duovella {

class AuroraCanvas : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor canvas READ canvas WRITE setCanvas NOTIFY colorsChanged)
  Q_PROPERTY(QColor glow1 READ glow1 WRITE setGlow1 NOTIFY colorsChanged)
  Q_PROPERTY(QColor glow2 READ glow2 WRITE setGlow2 NOTIFY colorsChanged)
  Q_PROPERTY(QColor glow3 READ glow3 WRITE setGlow3 NOTIFY colorsChanged)

 public:
  explicit AuroraCanvas(QQuickItem* parent = nullptr);

  QColor canvas() const { return canvas_; }
  void setCanvas(const QColor& color) { set(canvas_, color); }
  QColor glow1() const { return glow_[0]; }
  void setGlow1(const QColor& color) { set(glow_[0], color); }
  QColor glow2() const { return glow_[1]; }
  void setGlow2(const QColor& color) { set(glow_[1], color); }
  QColor glow3() const { return glow_[2]; }
  void setGlow3(const QColor& color) { set(glow_[2], color); }

  void paint(QPainter* painter) override;

  // Points of the item per painted pixel, along each axis.
  static constexpr int kScaleDown = 4;

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 Q_SIGNALS:
  void colorsChanged();

 private:
  void set(QColor& member, const QColor& color);

  QColor canvas_;
  QColor glow_[3];
};

}  // namespace duovella
