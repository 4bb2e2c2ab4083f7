import QtQuick
import Duovella

// A number animation that moves like a spring of `response` (seconds) and `dampingFraction`,
// from rest: overshoot and settling as the damped oscillator gives them, for as long as it takes
// to settle. For a Behavior or a transition:
//   Behavior on scale { SpringNumberAnimation { response: 0.22; dampingFraction: 0.85 } }
NumberAnimation {
    required property real response
    required property real dampingFraction

    easing.type: Easing.BezierSpline
    easing.bezierCurve: Springs.curve(response, dampingFraction)
    duration: Springs.duration(response, dampingFraction)
}
