import QtQuick
import Duovella

// A number animation on the ease-in-out curve, the cubic Bézier (0.42, 0, 0.58, 1); set its
// duration.
NumberAnimation {
    easing.type: Easing.BezierSpline
    easing.bezierCurve: Springs.easeInOut
}
