// The floor of the start-up benchmark: what any Qt Quick app with this kind of content pays. Built
// the way the app is (the renderer choice, the fonts, a QQmlApplicationEngine loading one window),
// it shows one line of Chinese text, a Qt Quick Controls button and text field, one Shape and a
// layout, and runs no app logic. --animate N adds N small items that move for ever (a float, as
// the screens' mascots, dots and spinners do), for the CPU-at-rest comparison.
// DUOVELLA_FIRST_FRAME_REPORT=1 prints the first-frame line and quits, as the app does.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/FirstFrameReport.h"
#include "app/RendererChoice.h"
#include "ui/kit/UiFonts.h"

int main(int argc, char** argv) {
  duovella::FirstFrameReport::noteMainStarted();
  QGuiApplication app(argc, argv);
  duovella::RendererChoice::apply();
  duovella::UiFonts::install();
  int animated = 0;
  const QStringList arguments = app.arguments();
  if (const qsizetype at = arguments.indexOf(QStringLiteral("--animate")); at >= 0 && at + 1 < arguments.size())
    animated = arguments.at(at + 1).toInt();

  QQmlApplicationEngine engine;
  engine.setInitialProperties({{QStringLiteral("animated"), animated}});
  engine.loadData(R"QML(
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Shapes
Window {
    id: window
    property int animated: 0
    width: 393
    height: 852
    visible: true
    title: "floor"
    color: "#f7f7fc"
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16
        Text { text: "今天也要好好照顾自己"; font.pixelSize: 20 }
        Button { text: "开始配对" }
        TextField { placeholderText: "输入 TA 的配对码" }
        Shape {
            Layout.preferredWidth: 120
            Layout.preferredHeight: 100
            ShapePath {
                fillColor: "#ffd1e0"
                strokeColor: "#e36b8f"
                strokeWidth: 2
                startX: 60; startY: 95
                PathQuad { x: 5; y: 30; controlX: 0; controlY: 80 }
                PathQuad { x: 60; y: 25; controlX: 30; controlY: -10 }
                PathQuad { x: 115; y: 30; controlX: 90; controlY: -10 }
                PathQuad { x: 60; y: 95; controlX: 120; controlY: 80 }
            }
        }
    }
    Repeater {
        model: window.animated
        Rectangle {
            x: 40 + index * 60
            y: 120
            width: 40; height: 40; radius: 20
            color: "#b9a6ff"
            SequentialAnimation on y {
                loops: Animation.Infinite
                NumberAnimation { from: 120; to: 108; duration: 1600; easing.type: Easing.InOutQuad }
                NumberAnimation { from: 108; to: 120; duration: 1600; easing.type: Easing.InOutQuad }
            }
        }
    }
}
)QML");
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
  if (!window) return 1;
  if (duovella::FirstFrameReport::requested()) duovella::FirstFrameReport::onFirstFrame(*window);
  return app.exec();
}
