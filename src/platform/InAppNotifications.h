#pragma once
// The app's own broadcast of named notifications with an optional object, delivered at once to
// every observer of that name, in the order they started observing.

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace duovella {

class InAppNotifications : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  void post(const QString& name, const QVariant& object = {});

  // Calls `handler` with the object of every later post of `name` until `context` is destroyed or
  // the returned connection is disconnected.
  QMetaObject::Connection observe(const QString& name, QObject* context,
                                  std::function<void(const QVariant& object)> handler);

 Q_SIGNALS:
  void posted(const QString& name, const QVariant& object);
};

}  // namespace duovella
