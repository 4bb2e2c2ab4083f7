pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// One partner's mascot in an s × s square, drawn as one finished image (glow, body, ears or tuft,
// face) that reaches beyond the square unclipped. While `animated` is true, reduce motion is off
// and the scene is active, the image floats ±2.8 points (2.4 s each way).
Item {
    id: mascot
    // Mascot.Cloud … Mascot.Star and Mascot.Relaxed … Mascot.NeedsHug.
    property int style: Mascot.Cloud
    property int mood: Mascot.Relaxed
    property real size: 80
    property bool animated: true

    readonly property alias geometry: drawing.geometry
    // A hidden mascot (or one on a hidden screen) does not float.
    readonly property bool motionAllowed: animated && visible && Motion.motionAllowed
    // Whether the float runs; it starts from the low end (+2.8).
    property bool floating: false
    property real floatOffset: 0

    implicitWidth: size
    implicitHeight: size

    function syncFloatAnimation() {
        if (motionAllowed) {
            if (!floating) {
                floating = true
                floatOffset = geometry.floatAmplitude
                if (!floatAnimation) floatAnimation = floatFactory.createObject(mascot) as SequentialAnimation
                floatAnimation.restart()
            }
        } else if (floating) {
            floating = false
            if (floatAnimation) floatAnimation.stop()
            floatOffset = 0
        }
    }
    Component.onCompleted: syncFloatAnimation()
    onMotionAllowedChanged: syncFloatAnimation()

    // The float, built the first time the mascot floats: a still mascot (a style cell) never
    // builds it, which spares the start of a screen with many of them.
    property SequentialAnimation floatAnimation: null
    Component {
        id: floatFactory
        SequentialAnimation {
            loops: Animation.Infinite
            EaseInOutAnimation { target: mascot; property: "floatOffset"; from: mascot.geometry.floatAmplitude; to: -mascot.geometry.floatAmplitude; duration: 2400 }
            EaseInOutAnimation { target: mascot; property: "floatOffset"; from: -mascot.geometry.floatAmplitude; to: mascot.geometry.floatAmplitude; duration: 2400 }
        }
    }

    MascotPainter {
        id: drawing
        objectName: "mascotDrawing"
        style: mascot.style
        mood: mascot.mood
        size: mascot.size
        x: bounds.x
        // On whole device pixels: the image stays crisp at every height and the window is redrawn
        // only when it has moved by one.
        y: bounds.y + Math.round(mascot.floatOffset * Screen.devicePixelRatio) / Screen.devicePixelRatio
        width: bounds.width
        height: bounds.height
    }
}
