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
        // In steps of 1/32, under a pixel at this size: the heart is redrawn when it shows a
        // change, not on every frame of the pulse.
        scale: Math.round(heart.heartScale * 32) / 32
    }
    MouseArea {
        anchors.fill: parent
        onClicked: heart.tapped()
    }
}
