import QtQuick
import Duovella

// A number animation on the ease-out curve, the cubic Bézier (0, 0, 0.58, 1); set its duration.
NumberAnimation {
    easing.type: Easing.BezierSpline
    easing.bezierCurve: Springs.easeOut
}
