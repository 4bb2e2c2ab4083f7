#pragma once
// A rectangle with continuous corners that stands in for `Rectangle { radius }`: a fill colour or
// a vertical or diagonal gradient (top-leading to bottom-trailing), and a border laid inside the
// outline over the fill. It repaints only when its size or its looks change.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>

namespace duovella {

class ContinuousRectangle : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY looksChanged)
  // Two or more colours, evenly spaced, replace the fill colour.
  Q_PROPERTY(QVariantList gradientColors READ gradientColors WRITE setGradientColors NOTIFY looksChanged)
  Q_PROPERTY(GradientDirection gradientDirection READ gradientDirection WRITE setGradientDirection NOTIFY looksChanged)
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY looksChanged)
  Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY looksChanged)
  Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY looksChanged)

 public:
  enum class GradientDirection { Vertical, Diagonal };
  Q_ENUM(GradientDirection)

  explicit ContinuousRectangle(QQuickItem* parent = nullptr);

  QColor color() const { return color_; }
  void setColor(const QColor& color);
  QVariantList gradientColors() const;
  void setGradientColors(const QVariantList& colors);
  GradientDirection gradientDirection() const { return direction_; }
  void setGradientDirection(GradientDirection direction);
  double radius() const { return radius_; }
  void setRadius(double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  QColor borderColor() const { return borderColor_; }
  void setBorderColor(const QColor& color);

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void looksChanged();

 private:
  void changed();

  QColor color_ = Qt::white;
  QList<QColor> gradient_;
  GradientDirection direction_ = GradientDirection::Vertical;
  double radius_ = 0;
  double borderWidth_ = 0;
  QColor borderColor_ = Qt::black;
};

}  // namespace duovella
