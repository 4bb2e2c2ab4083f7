#pragma once
// The system symbols of the screens as icon-font glyphs, as the QML singleton `Symbols`.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace duovella {

class Symbols : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString family READ family CONSTANT)

 public:
  explicit Symbols(QObject* parent = nullptr) : QObject(parent) {}

  static QString family();
  // The glyph of a system-symbol name; a missing symbol is a warning and an empty text.
  Q_INVOKABLE static QString glyph(const QString& name);
};

}  // namespace duovella
