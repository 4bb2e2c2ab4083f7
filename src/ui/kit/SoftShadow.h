#pragma once
// A blurred rounded-rectangle shadow drawn once into an image (no shader), so it shows on every
// renderer, the software one included. The item's box is the shape grown by the blur on every side.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>

namespace duovella {

class SoftShadow : public QQuickPaintedItem {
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

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void shapeChanged();

 private:
  QColor color_ = QColor(0, 0, 0, 20);
  double radius_ = 0;
  double blur_ = 12;
  QImage cache_;
  QString cacheKey_;
};

}  // namespace duovella
