import QtQuick
import Duovella

// A colour animation on the ease-out curve, the cubic Bézier (0, 0, 0.58, 1); set its duration.
ColorAnimation {
    easing.type: Easing.BezierSpline
    easing.bezierCurve: Springs.easeOut
}
