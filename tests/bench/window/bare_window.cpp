// The yardstick of the start-up benchmark: one Window with one Rectangle, built like the app (same
// Qt, same build type). --quit-after-first-frame quits once the first frame is shown.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQmlApplicationEngine engine;
  engine.loadData(R"QML(
import QtQuick
Window {
    width: 393
    height: 852
    visible: true
    title: "bare"
    Rectangle { anchors.fill: parent; color: "#f7f7fc" }
}
)QML");
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
  if (window && app.arguments().contains(QStringLiteral("--quit-after-first-frame"))) {
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, &QGuiApplication::quit, Qt::QueuedConnection);
  }
  return app.exec();
}
