#pragma once
// The platform's text styles in points and the rounded faces every text is set in, as the QML
// singleton `TextStyles`: each named weight becomes the rounded face of that weight.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace duovella {

class TextStyles : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(double largeTitle MEMBER largeTitle CONSTANT)
  Q_PROPERTY(double title MEMBER title CONSTANT)
  Q_PROPERTY(double title2 MEMBER title2 CONSTANT)
  Q_PROPERTY(double title3 MEMBER title3 CONSTANT)
  Q_PROPERTY(double headline MEMBER headline CONSTANT)
  Q_PROPERTY(double body MEMBER body CONSTANT)
  Q_PROPERTY(double callout MEMBER callout CONSTANT)
  Q_PROPERTY(double subheadline MEMBER subheadline CONSTANT)
  Q_PROPERTY(double footnote MEMBER footnote CONSTANT)
  Q_PROPERTY(double caption MEMBER caption CONSTANT)
  Q_PROPERTY(double caption2 MEMBER caption2 CONSTANT)

 public:
  explicit TextStyles(QObject* parent = nullptr) : QObject(parent) {}

  static constexpr double largeTitle = 34;
  static constexpr double title = 28;
  static constexpr double title2 = 22;
  static constexpr double title3 = 20;
  static constexpr double headline = 17;
  static constexpr double body = 17;
  static constexpr double callout = 16;
  static constexpr double subheadline = 15;
  static constexpr double footnote = 13;
  static constexpr double caption = 12;
  static constexpr double caption2 = 11;

  // The rounded face of `weight` (a QFont/QML Font weight): the faces are installed as families of
  // their own; weights without a face of their own take the nearest heavier one.
  Q_INVOKABLE static QString family(int weight);
};

}  // namespace duovella
