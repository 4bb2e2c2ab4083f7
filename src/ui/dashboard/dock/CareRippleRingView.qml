import QtQuick
import Duovella

// The ring behind a care button's badge: once on screen it grows from 0.85 to 2.15 times the badge
// and fades out (ease-out, 0.62 s). Takes no touches.
Item {
    id: ring
    property color tint: Theme.inkPrimary
    // 0 at rest, 1 fully expanded; runs once from the moment the ring appears.
    property real expansion: 0
    width: 34
    height: 34

    EaseOutAnimation { target: ring; property: "expansion"; from: 0; to: 1; duration: 620; running: true }

    Rectangle {
        objectName: "careRingCircle"
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2.2
        border.color: ring.tint
        scale: 0.85 + (2.15 - 0.85) * ring.expansion
        opacity: 0.72 * (1 - ring.expansion)
    }
}
