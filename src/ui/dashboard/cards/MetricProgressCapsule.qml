import QtQuick
import Duovella

// A thin capsule: a pale track over the full width and the filled part of `progress`, which never
// drops below a short stub.
Item {
    id: capsule
    property real progress: 0
    property color tint: Theme.inkPrimary
    implicitHeight: 6

    ContinuousRectangle {
        objectName: "capsuleTrack"
        anchors.fill: parent
        radius: height / 2
        color: Theme.withOpacity(capsule.tint, 0.15)
    }
    ContinuousRectangle {
        objectName: "capsuleFill"
        width: MetricCardPresentation.fillWidth(capsule.progress, capsule.width)
        height: parent.height
        radius: height / 2
        color: capsule.tint
    }
}
