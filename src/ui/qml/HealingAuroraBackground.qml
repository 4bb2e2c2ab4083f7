import QtQuick
import Duovella

// The full-screen backdrop: the canvas colour with three soft glows in the colours of a mascot
// style. A new style cross-fades the glows (0.32 s, ease-out); a new colour scheme does not.
Item {
    id: aurora
    property string avatarStyle: "cloud"

    readonly property var targetGlows: App.auroraGlowColors(avatarStyle)

    function applyAtOnce() {
        fade.stop()
        canvas.glow1 = targetGlows[0]
        canvas.glow2 = targetGlows[1]
        canvas.glow3 = targetGlows[2]
    }

    Component.onCompleted: applyAtOnce()
    onAvatarStyleChanged: {
        fade.stop()
        fade.start()
    }
    Connections {
        target: App
        function onColorSchemeChanged() { aurora.applyAtOnce() }
    }

    AuroraCanvas {
        id: canvas
        objectName: "auroraCanvas"
        anchors.fill: parent
        canvas: App.canvasBase
    }
    ParallelAnimation {
        id: fade
        ColorAnimation { target: canvas; property: "glow1"; to: aurora.targetGlows[0]; duration: 320; easing.type: Easing.OutQuad }
        ColorAnimation { target: canvas; property: "glow2"; to: aurora.targetGlows[1]; duration: 320; easing.type: Easing.OutQuad }
        ColorAnimation { target: canvas; property: "glow3"; to: aurora.targetGlows[2]; duration: 320; easing.type: Easing.OutQuad }
    }
}
