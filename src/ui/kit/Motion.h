#pragma once
// Whether the screens may move, as the QML singleton `Motion`: repeating animations run only while
// reduce motion is off and the scene is active.

#include <QtQml/qqmlregistration.h>

#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace duovella {

struct Platform;

class Motion : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
  Q_PROPERTY(bool sceneActive READ sceneActive NOTIFY changed)
  Q_PROPERTY(bool motionAllowed READ motionAllowed NOTIFY changed)

 public:
  explicit Motion(Platform& platform, QObject* parent = nullptr);
  static Motion* create(QQmlEngine* engine, QJSEngine*);

  bool reduceMotion() const;
  bool sceneActive() const;
  bool motionAllowed() const { return !reduceMotion() && sceneActive(); }

 Q_SIGNALS:
  void changed();

 private:
  Platform& platform_;
};

}  // namespace duovella
