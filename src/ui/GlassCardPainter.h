#pragma once
// The painted layers of a glass card: the gradient body (under the content) or the rim laid inside
// the outline (over it), each a rounded rectangle filling the item.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>

namespace duovella {

class GlassCardPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool rim READ rim WRITE setRim NOTIFY looksChanged)
  Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY looksChanged)
  Q_PROPERTY(double rimWidth READ rimWidth WRITE setRimWidth NOTIFY looksChanged)
  // Three colours from the top-leading to the bottom-trailing corner.
  Q_PROPERTY(QVariantList stops READ stops WRITE setStops NOTIFY looksChanged)

 public:
  explicit GlassCardPainter(QQuickItem* parent = nullptr);

  bool rim() const { return rim_; }
  void setRim(bool rim);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  double rimWidth() const { return rimWidth_; }
  void setRimWidth(double width);
  QVariantList stops() const { return stops_; }
  void setStops(const QVariantList& stops);

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void looksChanged();

 private:
  bool rim_ = false;
  double cornerRadius_ = 0;
  double rimWidth_ = 1.1;
  QVariantList stops_;
};

}  // namespace duovella
