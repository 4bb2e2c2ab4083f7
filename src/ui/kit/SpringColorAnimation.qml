import QtQuick
import Duovella

// A colour animation along the same spring curve as SpringNumberAnimation, so colours that change
// with a spring follow it in step with the sizes.
ColorAnimation {
    required property real response
    required property real dampingFraction

    easing.type: Easing.BezierSpline
    easing.bezierCurve: Springs.curve(response, dampingFraction)
    duration: Springs.duration(response, dampingFraction)
}
