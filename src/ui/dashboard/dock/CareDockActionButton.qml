pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// One care gesture of the dock. A tap acknowledges at once on the button itself (press bounce,
// badge hop, ring, rising emoji, tinted flash and "已送出 ✓" for 1.05 s) and then calls `tapped`.
// With reduce motion only the flash and the label run.
Item {
    id: button
    // A CareAction value.
    property int action: CareAction.Hug
    property real verticalPadding: 9
    signal tapped()

    readonly property CareButtonFeedback feedback: CareButtonFeedback {}
    readonly property bool isFlashed: feedback.isFlashed
    readonly property string shownTitle: isFlashed ? CareDockPresentation.sentLabel : CareDockPresentation.title(action)

    implicitHeight: column.implicitHeight + 2 * verticalPadding
    implicitWidth: 64

    // The flash and the sent label come in over 0.16 s and go over 0.26 s, easing out.
    component FlashFade: EaseOutAnimation { duration: button.isFlashed ? 160 : 260 }
    component FlashColorFade: ColorAnimation {
        duration: button.isFlashed ? 160 : 260
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Springs.easeOut
    }

    // The press bounce of the whole button and the hop of its badge, restarted by every tap
    // while motion is allowed.
    SpringKeyframes { id: press; initialValue: 1; keyframes: CareDockPresentation.pressKeyframes }
    SpringKeyframes { id: badgeHop; initialValue: 0; keyframes: CareDockPresentation.badgeHopKeyframes }
    SpringKeyframes { id: badgeScale; initialValue: 1; keyframes: CareDockPresentation.badgeScaleKeyframes }
    SpringKeyframeAnimation { id: pressPlay; track: press }
    SpringKeyframeAnimation { id: badgeHopPlay; track: badgeHop }
    SpringKeyframeAnimation { id: badgeScalePlay; track: badgeScale }
    Connections {
        target: button.feedback
        function onTapTriggerChanged() {
            pressPlay.restart()
            badgeHopPlay.restart()
            badgeScalePlay.restart()
        }
    }

    Item {
        id: body
        objectName: "careButtonBody"
        anchors.fill: parent
        scale: Motion.reduceMotion ? 1 : press.value

        ContinuousRectangle {
            objectName: "careButtonBackground"
            anchors.fill: parent
            radius: 18
            color: CareDockPresentation.background(button.action, button.isFlashed, Theme.dark)
            // A 1-point border inside the shape.
            borderWidth: 1
            borderColor: CareDockPresentation.border(button.action, button.isFlashed, Theme.dark)
            Behavior on color { FlashColorFade {} }
            Behavior on borderColor { FlashColorFade {} }
        }

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width
            spacing: 6

            Item {
                id: badge
                objectName: "careBadge"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 34
                height: 34
                transform: Translate { y: Motion.reduceMotion ? 0 : badgeHop.value }
                scale: Motion.reduceMotion ? 1 : badgeScale.value

                Repeater {
                    model: button.feedback.effects
                    CareRippleRingView {
                        objectName: "careRipple"
                        tint: Theme.withOpacity(CareDockPresentation.pillForeground(button.action, Theme.dark), 0.68)
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: CareDockPresentation.pillBackground(button.action, Theme.dark)
                }
                RoundedText {
                    objectName: "careBadgeGlyph"
                    anchors.centerIn: parent
                    text: CareDockPresentation.badgeGlyph(button.action)
                    font.pixelSize: 17
                }
            }

            Item {
                width: parent.width
                height: titleText.implicitHeight
                RoundedText {
                    id: titleText
                    objectName: "careTitle"
                    width: parent.width - 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: CareDockPresentation.title(button.action)
                    font.pixelSize: 12
                    weight: Font.Bold
                    color: Theme.inkPrimary
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    opacity: button.isFlashed ? 0 : 1
                    Behavior on opacity { FlashFade {} }
                }
                RoundedText {
                    objectName: "careSentLabel"
                    width: parent.width - 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    visible: opacity > 0
                    text: CareDockPresentation.sentLabel
                    font.pixelSize: 12
                    weight: Font.Bold
                    color: CareDockPresentation.pillForeground(button.action, Theme.dark)
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    opacity: button.isFlashed ? 1 : 0
                    Behavior on opacity { FlashFade {} }
                }
            }
        }

        // The burst rises from just above the middle of the button's top edge.
        Item {
            objectName: "careBurstAnchor"
            x: parent.width / 2
            y: -4
            Repeater {
                model: button.feedback.effects
                CareActionParticlesView {
                    objectName: "careParticles"
                    action: button.action
                    offsetsX: CareDockPresentation.particleOffsetsX
                    heights: CareDockPresentation.particleHeights
                }
            }
        }
    }

    MouseArea {
        objectName: "careButtonTouch"
        anchors.fill: parent
        onClicked: {
            button.feedback.trigger()
            button.tapped()
        }
    }
}
