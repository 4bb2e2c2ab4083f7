import QtQuick
import Duovella

// A button that shrinks gently to 96.5 % while pressed and springs back on release. Its content
// is the one child item, which it wraps; `clicked` fires on release inside.
Item {
    id: button
    default property alias contentData: holder.data
    readonly property bool pressed: touch.pressed
    signal clicked()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        objectName: "softScaleContent"
        anchors.fill: parent
        scale: touch.pressed ? 0.965 : 1
        // A quick, nearly critically damped spring.
        Behavior on scale { SpringNumberAnimation { response: 0.18; dampingFraction: 0.85 } }
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
