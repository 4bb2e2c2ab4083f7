#pragma once
// The screens' motion curves for QML, as the singleton `Springs`: a spring's easing curve and
// duration by its response and damping fraction (fitted once per pair), and the two named eases.
//   NumberAnimation { easing.type: Easing.BezierSpline
//                     easing.bezierCurve: Springs.curve(0.22, 0.85)
//                     duration: Springs.duration(0.22, 0.85) }

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QObject>
#include <QPair>
#include <QVariantList>
#include <memory>

#include "ui/kit/SpringCurve.h"

namespace duovella {

class Springs : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The cubic Béziers (0, 0, 0.58, 1) and (0.42, 0, 0.58, 1), for `easing.bezierCurve`.
  Q_PROPERTY(QVariantList easeOut READ easeOut CONSTANT)
  Q_PROPERTY(QVariantList easeInOut READ easeInOut CONSTANT)

 public:
  explicit Springs(QObject* parent = nullptr);
  ~Springs() override;

  Q_INVOKABLE QVariantList curve(double response, double dampingFraction);
  // Milliseconds: the time the spring takes to settle.
  Q_INVOKABLE int duration(double response, double dampingFraction);

  static QVariantList easeOut();
  static QVariantList easeInOut();
  // The fitted curve of a pair, made on first use.
  const SpringCurve& fitted(double response, double dampingFraction);

 private:
  QHash<QPair<double, double>, std::shared_ptr<const SpringCurve>> curves_;
};

}  // namespace duovella
