// The yardstick of the start-up benchmark: one Window with one Rectangle, built like the app (same
// Qt, same build type, the same renderer choice). DUOVELLA_FIRST_FRAME_REPORT=1 prints the
// first-frame line and quits, as the app does.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/FirstFrameReport.h"
#include "app/RendererChoice.h"

int main(int argc, char** argv) {
  duovella::FirstFrameReport::noteMainStarted();
  QGuiApplication app(argc, argv);
  duovella::RendererChoice::apply();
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
  if (window && duovella::FirstFrameReport::requested()) duovella::FirstFrameReport::onFirstFrame(*window);
  return app.exec();
}
