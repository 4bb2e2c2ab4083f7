import QtQuick
import Duovella

// The pulsing heart between the two mascots; a tap pokes the partner.
Item {
    id: heart
    objectName: "heartButton"
    property real heartScale: 1
    signal tapped()

    implicitWidth: 44
    implicitHeight: 44

    RoundedText {
        objectName: "heartGlyph"
        anchors.centerIn: parent
        text: "💞"
        font.pixelSize: 25
        scale: heart.heartScale
    }
    MouseArea {
        anchors.fill: parent
        onClicked: heart.tapped()
    }
}
