#pragma once
// The painted layers of a glass card in one colour scheme: the gradient body (under the content)
// or the rim laid inside the outline (over it), each a rounded rectangle filling the item. The
// colours, the rim width and the shadow's measures come from the card's recipe for the tint and
// scheme, so a change of either repaints at once.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QQuickPaintedItem>

#include "ui/kit/HealingTheme.h"

namespace duovella {

class GlassCardPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool rim READ rim WRITE setRim NOTIFY looksChanged)
  Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY looksChanged)
  Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY looksChanged)
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY looksChanged)
  // The recipe's measures and shadow colour, for the shadow under the card.
  Q_PROPERTY(double rimWidth READ rimWidth NOTIFY looksChanged)
  Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY looksChanged)
  Q_PROPERTY(double shadowRadius READ shadowRadius NOTIFY looksChanged)
  Q_PROPERTY(double shadowOffsetY READ shadowOffsetY NOTIFY looksChanged)

 public:
  explicit GlassCardPainter(QQuickItem* parent = nullptr);

  bool rim() const { return rim_; }
  void setRim(bool rim);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  QColor tintColor() const { return tint_; }
  void setTintColor(const QColor& tint);
  bool dark() const { return dark_; }
  void setDark(bool dark);

  double rimWidth() const { return recipe_.rimWidth; }
  QColor shadowColor() const;
  double shadowRadius() const { return recipe_.shadowRadius; }
  double shadowOffsetY() const { return recipe_.shadowOffsetY; }

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void looksChanged();

 private:
  void rebuild();

  bool rim_ = false;
  double cornerRadius_ = 0;
  QColor tint_ = Qt::transparent;
  bool dark_ = false;
  HealingTheme::GlassCardRecipe recipe_;
};

}  // namespace duovella
