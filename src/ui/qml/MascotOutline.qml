import QtQuick
import QtQuick.Shapes
import Duovella

// One outlined mascot part (cloud body, star body, cat ear) placed at `part`, filled with the
// body gradient or a colour, with an optional rim centred on the outline.
Shape {
    id: shape
    property var part
    property string path
    property color fill: "transparent"
    property var gradientColors: []
    property real rimWidth: 0
    property color rimColor: "transparent"

    x: part.x
    y: part.y
    width: part.width
    height: part.height
    transform: Rotation { origin.x: shape.part.originX; origin.y: shape.part.originY; angle: shape.part.rotation }

    ShapePath {
        strokeWidth: shape.rimWidth > 0 ? shape.rimWidth : -1
        strokeColor: shape.rimColor
        fillColor: shape.gradientColors.length === 3 ? "transparent" : shape.fill
        fillGradient: shape.gradientColors.length === 3 ? bodyGradient : null
        PathSvg { path: shape.path }
    }
    LinearGradient {
        id: bodyGradient
        x1: 0; y1: 0; x2: shape.width; y2: shape.height
        GradientStop { position: 0; color: shape.gradientColors.length === 3 ? shape.gradientColors[0] : "transparent" }
        GradientStop { position: 0.5; color: shape.gradientColors.length === 3 ? shape.gradientColors[1] : "transparent" }
        GradientStop { position: 1; color: shape.gradientColors.length === 3 ? shape.gradientColors[2] : "transparent" }
    }
}
