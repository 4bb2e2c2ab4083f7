pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// Plays one heart burst once, from the moment it appears: every element grows, drifts outwards,
// rises and fades, each starting a little after the previous one. Takes no touches.
Item {
    id: view
    objectName: "heartBurst"
    required property pokeHeartBurst burst
    readonly property string burstId: burst.id

    enabled: false

    Repeater {
        model: view.burst.count
        RoundedText {
            id: element
            required property int index
            objectName: "burstElement"
            anchors.centerIn: parent
            text: view.burst.symbols[index]
            font.pixelSize: view.burst.sizes[index]
            scale: view.burst.startScale
            opacity: view.burst.startOpacity
            transform: Translate {
                id: shift
                x: view.burst.startOffsetsX[element.index]
                y: view.burst.startOffsetY
            }
            // Once, from the start pose; it stops at the end pose.
            Component.onCompleted: rise.start()

            SequentialAnimation {
                id: rise
                PauseAnimation { duration: view.burst.delaysMs[element.index] }
                ParallelAnimation {
                    EaseOutAnimation { target: element; property: "scale"; to: view.burst.endScale; duration: view.burst.durationMs }
                    EaseOutAnimation { target: element; property: "opacity"; to: view.burst.endOpacity; duration: view.burst.durationMs }
                    EaseOutAnimation { target: shift; property: "x"; to: view.burst.offsetsX[element.index]; duration: view.burst.durationMs }
                    EaseOutAnimation { target: shift; property: "y"; to: view.burst.endOffsetsY[element.index]; duration: view.burst.durationMs }
                }
            }
        }
    }
}
