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
        // Drawn once into an image at the largest size it beats to, which the pulse scales: a
        // colour emoji scaled as text is decoded and resampled again on every frame.
        layer.enabled: true
        layer.smooth: true
        // (Qt.size makes a QSizeF, which Qt 6.4's compiler does not turn into the layer's QSize.)
        readonly property real textureScale: 1.16 * Screen.devicePixelRatio
        layer.textureSize: Qt.size(Math.ceil(width * textureScale), Math.ceil(height * textureScale)) // qmllint disable compiler type
    }
    MouseArea {
        anchors.fill: parent
        onClicked: heart.tapped()
    }
}
