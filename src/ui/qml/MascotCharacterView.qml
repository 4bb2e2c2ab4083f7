import QtQuick
import QtQuick.Shapes
import Duovella

// One partner's mascot in an s × s square: glow, the style's body with its ears or tuft, and the
// mood's face. Parts reach beyond the square and are not clipped. While `animated` is true, reduce
// motion is off and the scene is active, it floats ±2.8 points (2.4 s each way).
Item {
    id: mascot
    property string style: "cloud"
    property string mood: "relaxed"
    property real size: 80
    property bool animated: true

    readonly property var g: App.mascotGeometry(style, mood, size)
    readonly property var body: App.bodyColors(style)
    readonly property color tint: App.primaryTint(style)
    readonly property bool motionAllowed: animated && App.motionAllowed
    // The float: false = low end (+2.8), true = high end (−2.8); `floating` while it runs.
    property bool bounce: false
    readonly property bool floating: floatAnimation.running
    property real floatOffset: 0

    implicitWidth: size
    implicitHeight: size

    function syncBounceAnimation() {
        if (motionAllowed) {
            if (!bounce) {
                bounce = true
                floatOffset = g.floatAmplitude
                floatAnimation.restart()
            }
        } else if (bounce) {
            bounce = false
            floatAnimation.stop()
            floatOffset = 0
        }
    }
    Component.onCompleted: syncBounceAnimation()
    onMotionAllowedChanged: syncBounceAnimation()

    SequentialAnimation {
        id: floatAnimation
        loops: Animation.Infinite
        NumberAnimation { target: mascot; property: "floatOffset"; from: mascot.g.floatAmplitude; to: -mascot.g.floatAmplitude; duration: 2400; easing.type: Easing.InOutQuad }
        NumberAnimation { target: mascot; property: "floatOffset"; from: -mascot.g.floatAmplitude; to: mascot.g.floatAmplitude; duration: 2400; easing.type: Easing.InOutQuad }
    }

    Item {
        id: stage
        objectName: "mascotStage"
        width: mascot.size
        height: mascot.size
        transform: Translate { y: mascot.floatOffset }

        // Glow.
        Shape {
            objectName: "mascotGlow"
            x: mascot.g.glow.x
            y: mascot.g.glow.y
            width: mascot.g.glow.width
            height: mascot.g.glow.height
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: mascot.g.glow.width / 2; centerY: mascot.g.glow.height / 2
                    focalX: centerX; focalY: centerY
                    centerRadius: mascot.g.glowOuterRadius
                    focalRadius: mascot.g.glowInnerRadius
                    GradientStop { position: 0; color: App.withOpacity(mascot.tint, 0.32) }
                    GradientStop { position: 0.5; color: App.withOpacity(mascot.tint, 0.08) }
                    GradientStop { position: 1; color: App.withOpacity(mascot.tint, 0) }
                }
                PathSvg { path: App.ellipsePath(0, 0, mascot.g.glow.width, mascot.g.glow.height) }
            }
        }

        // Ears behind the head.
        Repeater {
            model: mascot.g.earKind === "" ? [] : [mascot.g.leftEar, mascot.g.rightEar]
            delegate: Item {
                id: ear
                required property var modelData
                required property int index
                objectName: index === 0 ? "leftEar" : "rightEar"
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                transform: Rotation { origin.x: ear.modelData.originX; origin.y: ear.modelData.originY; angle: ear.modelData.rotation }
                readonly property var outerPart: ({ x: 0, y: 0, width: width, height: height, rotation: 0, originX: 0, originY: 0 })

                MascotEllipse {
                    visible: mascot.g.earKind !== "kitty"
                    objectName: "earOuter"
                    part: ear.outerPart
                    gradientColors: mascot.body
                }
                MascotEllipse {
                    visible: mascot.g.earKind === "bunny"
                    part: mascot.g.earInner
                    fill: App.mascotFixedColor("bunnyEarInner")
                }
                Rectangle {
                    visible: mascot.g.earKind === "bear"
                    x: mascot.g.earInner.x; y: mascot.g.earInner.y
                    width: mascot.g.earInner.width; height: mascot.g.earInner.height
                    radius: width / 2
                    color: App.mascotFixedColor("bearEarInner")
                }
                MascotEllipse {
                    visible: mascot.g.earKind !== "kitty"
                    objectName: "earRim"
                    part: ear.outerPart
                    rimWidth: mascot.g.earRimWidth
                    rimColor: App.mascotFixedColor("earRim")
                }
                MascotOutline {
                    visible: mascot.g.earKind === "kitty"
                    objectName: "kittyEarOuter"
                    part: ear.outerPart
                    path: mascot.g.earOuterPath
                    gradientColors: mascot.body
                    rimWidth: mascot.g.earRimWidth
                    rimColor: App.mascotFixedColor("earRim")
                }
                MascotOutline {
                    visible: mascot.g.earKind === "kitty"
                    part: mascot.g.earInner
                    path: mascot.g.earInnerPath
                    fill: App.mascotFixedColor("kittyEarInner")
                }
            }
        }

        // Chick tuft, behind the head.
        MascotEllipse {
            visible: mascot.g.hasTuft
            objectName: "leftFeather"
            part: mascot.g.leftFeather
            fill: App.mascotFixedColor("featherLeft")
        }
        MascotEllipse {
            visible: mascot.g.hasTuft
            objectName: "rightFeather"
            part: mascot.g.rightFeather
            fill: App.mascotFixedColor("featherRight")
        }

        // Round head.
        MascotEllipse {
            visible: mascot.g.hasHead
            objectName: "head"
            part: mascot.g.head
            gradientColors: mascot.body
        }
        MascotEllipse {
            visible: mascot.g.hasHead
            part: mascot.g.headHighlight
            fill: Qt.rgba(1, 1, 1, 0.68)
        }
        MascotEllipse {
            visible: mascot.g.hasHead
            objectName: "headRim"
            part: mascot.g.head
            rimWidth: mascot.g.rimWidth
            rimColor: Qt.rgba(1, 1, 1, 0.9)
        }

        // Cloud or star body.
        MascotOutline {
            visible: mascot.g.hasShapedBody
            objectName: "shapedBody"
            part: mascot.g.body
            path: mascot.g.bodyPath
            gradientColors: mascot.body
        }
        MascotEllipse {
            visible: mascot.g.hasShapedBody
            part: mascot.g.bodyHighlight
            fill: Qt.rgba(1, 1, 1, mascot.style === "star" ? 0.62 : 0.65)
        }
        MascotOutline {
            visible: mascot.g.hasShapedBody
            objectName: "bodyRim"
            part: mascot.g.body
            path: mascot.g.bodyPath
            rimWidth: mascot.g.rimWidth
            rimColor: Qt.rgba(1, 1, 1, 0.9)
        }

        // Face.
        Column {
            objectName: "face"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: mascot.g.faceOffsetY
            spacing: mascot.g.faceRowGap

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: mascot.g.eyeGap
                Repeater {
                    model: 2
                    delegate: Rectangle {
                        objectName: "eye"
                        anchors.verticalCenter: parent.verticalCenter
                        width: mascot.g.eyeWidth
                        height: mascot.g.eyeHeight
                        radius: Math.min(width, height) / 2
                        color: App.faceInk
                        Rectangle {
                            visible: mascot.g.hasCatchLight
                            x: mascot.g.catchLight.x
                            y: mascot.g.catchLight.y
                            width: mascot.g.catchLight.width
                            height: mascot.g.catchLight.height
                            radius: width / 2
                            color: "white"
                        }
                    }
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: mascot.g.blushGap
                Repeater {
                    model: 2
                    delegate: Rectangle {
                        objectName: "blush"
                        width: mascot.g.blushWidth
                        height: mascot.g.blushHeight
                        radius: height / 2
                        color: App.mascotFixedColor("blush")
                    }
                }
            }
            Item {
                objectName: "mouth"
                anchors.horizontalCenter: parent.horizontalCenter
                width: mascot.g.mouthKind === "text" ? mouthText.implicitWidth : mascot.g.mouthWidth
                height: mascot.g.mouthKind === "text" ? mouthText.implicitHeight : mascot.g.mouthHeight
                transform: Translate { y: mascot.g.mouthOffsetY }
                RoundedText {
                    id: mouthText
                    visible: mascot.g.mouthKind === "text"
                    text: mascot.g.mouthText
                    font.pixelSize: Math.max(1, mascot.g.mouthFontSize)
                    font.bold: true
                    color: App.faceInk
                }
                Rectangle {
                    objectName: "mouthShape"
                    visible: mascot.g.mouthKind !== "text"
                    anchors.fill: parent
                    radius: height / 2
                    color: mascot.g.mouthKind === "beak" ? App.mascotFixedColor("beak") : App.faceInk
                }
            }
        }
    }
}
