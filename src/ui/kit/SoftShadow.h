#pragma once
// A blurred rounded-rectangle shadow without shaders, so it shows on every renderer, the software
// one included. The item's box is the shape grown by the blur on every side. The blur is made once,
// for one tile of the shape's corners, and the item draws it as a nine-patch: its corners as they
// are, its edges and middle stretched, so a card that grows blurs and repaints nothing.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QImage>
#include <QQuickItem>

namespace duovella {

class SoftShadow : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shapeChanged)
  Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY shapeChanged)

 public:
  explicit SoftShadow(QQuickItem* parent = nullptr);

  QColor color() const { return color_; }
  void setColor(const QColor& color);
  double radius() const { return radius_; }
  void setRadius(double radius);
  // The blur radius in points; the shape is the item's box inset by it.
  double blur() const { return blur_; }
  void setBlur(double blur);

  // The shadow of a box of `size` blurred whole: what the nine-patch stands for, and its tile (a
  // box of two corners and one pixel between them, whose middle row and column are the edges'
  // profile and whose middle pixel is the inside).
  static QImage render(const QSize& size, double radius, double blur, const QColor& color);
  // How far a corner's blurred shape reaches from the box's edges, in pixels.
  static int cornerOf(double radius, double blur);

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

 Q_SIGNALS:
  void shapeChanged();

 private:
  QColor color_ = QColor(0, 0, 0, 20);
  double radius_ = 0;
  double blur_ = 12;
  bool tileChanged_ = true;
};

}  // namespace duovella
