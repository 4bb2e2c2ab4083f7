#pragma once
// Finishes a text field's pending input-method composition before a screen reads the field, so
// that what is stored is what the person sees in the field.

#include <QtQml/qqmlregistration.h>

#include <QObject>

class QQuickItem;

namespace duovella {

class TextComposition : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit TextComposition(QObject* parent = nullptr) : QObject(parent) {}

  // Asks the desktop's input method to commit its composition; text still composing in `field`
  // afterwards (no input method, or one that keeps it) is committed into the field the way an
  // input method commits it.
  Q_INVOKABLE static void commit(QQuickItem* field);
};

}  // namespace duovella
