#pragma once
// The platform's general pasteboard as the screens write to it, as the QML singleton `Pasteboard`.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace duovella {

class Pasteboard;

class ScreenPasteboard : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Pasteboard)
  QML_SINGLETON

 public:
  // A null pasteboard (a platform without one) takes every write and keeps nothing.
  explicit ScreenPasteboard(Pasteboard* pasteboard, QObject* parent = nullptr)
      : QObject(parent), pasteboard_(pasteboard) {}
  static ScreenPasteboard* create(QQmlEngine* engine, QJSEngine*);

  // Puts `text` on the pasteboard as its string.
  Q_INVOKABLE void setText(const QString& text);

 private:
  Pasteboard* pasteboard_;
};

}  // namespace duovella
