import QtQuick
import Duovella

// The full-screen backdrop: the canvas colour with three soft glows in the colours of a mascot
// style. A new style cross-fades the glows (0.32 s, ease-out); a new colour scheme does not.
Item {
    id: aurora
    // A Mascot style.
    property int avatarStyle: Mascot.Cloud

    // Read when needed, not bound: the change handler must see the new style's colours.
    function glow(index: int): color { return Mascot.auroraGlow(avatarStyle, Theme.dark, index) }

    function applyAtOnce() {
        fade.stop()
        canvas.glow1 = glow(0)
        canvas.glow2 = glow(1)
        canvas.glow3 = glow(2)
    }

    Component.onCompleted: applyAtOnce()
    onAvatarStyleChanged: {
        fade.stop()
        fade1.to = glow(0)
        fade2.to = glow(1)
        fade3.to = glow(2)
        fade.start()
    }
    Connections {
        target: Theme
        function onSchemeChanged() { aurora.applyAtOnce() }
    }

    AuroraCanvas {
        id: canvas
        objectName: "auroraCanvas"
        anchors.fill: parent
        canvas: Theme.canvasBase
    }
    ParallelAnimation {
        id: fade
        EaseOutColorAnimation { id: fade1; target: canvas; property: "glow1"; duration: 320 }
        EaseOutColorAnimation { id: fade2; target: canvas; property: "glow2"; duration: 320 }
        EaseOutColorAnimation { id: fade3; target: canvas; property: "glow3"; duration: 320 }
    }
}
