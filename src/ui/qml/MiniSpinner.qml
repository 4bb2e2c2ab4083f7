import QtQuick
import Duovella

// The small activity indicator: eight spokes turning while it is visible.
Item {
    id: spinner
    property color color: "white"
    implicitWidth: 12
    implicitHeight: 12

    Item {
        id: wheel
        anchors.fill: parent
        Repeater {
            model: 8
            Rectangle {
                required property int index
                x: (spinner.width - width) / 2
                y: 0
                width: spinner.width / 7
                height: spinner.height * 0.3
                radius: width / 2
                color: spinner.color
                opacity: 0.25 + 0.75 * index / 7
                transform: Rotation {
                    origin.x: width / 2
                    origin.y: spinner.height / 2
                    angle: index * 45
                }
            }
        }
        RotationAnimation on rotation {
            running: spinner.visible
            loops: Animation.Infinite
            from: 0
            to: 360
            duration: 1000
        }
    }
}
