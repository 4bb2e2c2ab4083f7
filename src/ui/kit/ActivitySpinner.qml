import QtQuick
import QtQuick.Shapes
import Duovella

// A small activity indicator: an open ring that turns for as long as it is shown.
Item {
    id: spinner
    property color color: Theme.inkMuted
    // 12 is the platform's mini size, 16 its small one.
    property real size: 12
    readonly property bool spinning: turn.running
    property real turnAngle: 0

    implicitWidth: size
    implicitHeight: size

    Shape {
        id: ring
        anchors.fill: parent
        ShapePath {
            strokeColor: spinner.color
            strokeWidth: Math.max(1.5, spinner.size / 8)
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: spinner.size / 2
                centerY: spinner.size / 2
                radiusX: spinner.size / 2 - 1
                radiusY: spinner.size / 2 - 1
                startAngle: 0
                sweepAngle: 270
            }
        }
        // Turned in steps of 15°, 27 a second: as smooth to the eye at this size, and the window is
        // redrawn less than half as often as a turn on every frame would.
        rotation: Math.floor(spinner.turnAngle / 15) * 15
        NumberAnimation {
            id: turn
            target: spinner
            property: "turnAngle"
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
