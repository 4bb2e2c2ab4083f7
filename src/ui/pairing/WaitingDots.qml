pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// The pairing gate's three waiting dots. They pulse between two opacities once a second each way,
// easing in and out, while motion is allowed, and rest at a middle opacity, without animation,
// otherwise. Hidden, they do not pulse: shown again, they start afresh, as a screen coming into view.
Row {
    id: dots
    property color accent: Theme.inkPrimary
    // Phase of the pulse: true once it has been started.
    property bool pulseDot: false
    readonly property bool pulseAllowed: Motion.motionAllowed && visible
    readonly property bool pulsing: pulse.running
    property real pulseOpacity: PairingGateRules.dotOpacityLow
    readonly property real dotOpacity: pulse.running ? pulseOpacity
                                                     : PairingGateRules.dotOpacity(Motion.motionAllowed, pulseDot)

    spacing: 5

    function syncPulseDotAnimation(): void {
        if (pulseAllowed) {
            if (!pulseDot) {
                pulseDot = true
                pulseOpacity = PairingGateRules.dotOpacityLow
                pulse.restart()
            }
        } else if (pulseDot) {
            pulseDot = false
            pulse.stop()
        }
    }
    Component.onCompleted: syncPulseDotAnimation()
    onPulseAllowedChanged: syncPulseDotAnimation()

    SequentialAnimation {
        id: pulse
        loops: Animation.Infinite
        EaseInOutAnimation {
            target: dots; property: "pulseOpacity"
            from: PairingGateRules.dotOpacityLow; to: PairingGateRules.dotOpacityHigh
            duration: PairingGateRules.dotPulseSeconds * 1000
        }
        EaseInOutAnimation {
            target: dots; property: "pulseOpacity"
            from: PairingGateRules.dotOpacityHigh; to: PairingGateRules.dotOpacityLow
            duration: PairingGateRules.dotPulseSeconds * 1000
        }
    }

    Repeater {
        model: 3
        Rectangle {
            objectName: "waitingDot"
            width: 6
            height: 6
            radius: 3
            // In steps of 1/40: no step shows, and the dots are redrawn 24 times a second rather
            // than on every frame.
            color: Theme.withOpacity(dots.accent, Math.round(dots.dotOpacity * 40) / 40)
        }
    }
}
