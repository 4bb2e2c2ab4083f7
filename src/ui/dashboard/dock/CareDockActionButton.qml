import QtQuick
import Duovella

// One care gesture of the dock. A tap acknowledges at once on the button itself (press bounce,
// badge hop, ring, rising emoji, tinted flash and "已送出 ✓" for 1.05 s) and then calls `tapped`.
// With reduce motion only the flash and the label run.
Item {
    id: button
    property string action: "hug"
    property real verticalPadding: 9
    signal tapped()

    // Restarts the press and badge keyframes; counted once per tap while motion is allowed.
    property int tapTrigger: 0
    property bool isFlashed: false
    property bool showSentLabel: false
    // Identities of the current ring and burst; 0 = none. A new one is a fresh view.
    property int rippleId: 0
    property int burstId: 0
    readonly property string shownTitle: showSentLabel ? CareDockPresentation.sentLabel : CareDockPresentation.title(action)

    // A pending reset or clean-up runs only while its generation is still the current one, so
    // the next tap cancels it.
    property int resetGeneration: 0
    property int cleanupGeneration: 0
    property int lastId: 0

    property real pressScale: 1
    property real badgeHopY: 0
    property real badgeScale: 1

    implicitHeight: column.implicitHeight + 2 * verticalPadding
    implicitWidth: 64

    function triggerFeedback() {
        ++resetGeneration
        ++cleanupGeneration
        if (!Motion.reduceMotion) {
            ++tapTrigger
            rippleId = ++lastId
            burstId = ++lastId
            const cleanup = cleanupGeneration
            Clock.after(CareDockPresentation.cleanupDelay, function() {
                if (cleanup !== button.cleanupGeneration) return
                button.rippleId = 0
                button.burstId = 0
            }, button)
        }
        isFlashed = true
        showSentLabel = true
        const reset = resetGeneration
        Clock.after(CareDockPresentation.resetDelay, function() {
            if (reset !== button.resetGeneration) return
            button.isFlashed = false
            button.showSentLabel = false
        }, button)
    }

    onTapTriggerChanged: {
        pressKeyframes.restart()
        badgeKeyframes.restart()
    }

    SequentialAnimation {
        id: pressKeyframes
        NumberAnimation { target: button; property: "pressScale"; to: 0.91; duration: 90; easing.type: Easing.OutQuad }
        NumberAnimation { target: button; property: "pressScale"; to: 1.045; duration: 150; easing.type: Easing.OutBack; easing.overshoot: 0.8 }
        NumberAnimation { target: button; property: "pressScale"; to: 1.0; duration: 220; easing.type: Easing.OutCubic }
    }
    ParallelAnimation {
        id: badgeKeyframes
        SequentialAnimation {
            NumberAnimation { target: button; property: "badgeHopY"; to: -8; duration: 160; easing.type: Easing.OutBack; easing.overshoot: 0.8 }
            NumberAnimation { target: button; property: "badgeHopY"; to: 0; duration: 240; easing.type: Easing.OutCubic }
        }
        SequentialAnimation {
            NumberAnimation { target: button; property: "badgeScale"; to: 1.16; duration: 160; easing.type: Easing.OutBack; easing.overshoot: 0.8 }
            NumberAnimation { target: button; property: "badgeScale"; to: 1.0; duration: 240; easing.type: Easing.OutCubic }
        }
    }

    Item {
        id: body
        objectName: "careButtonBody"
        anchors.fill: parent
        scale: Motion.reduceMotion ? 1 : button.pressScale

        Rectangle {
            objectName: "careButtonBackground"
            anchors.fill: parent
            radius: 18
            color: CareDockPresentation.background(button.action, button.isFlashed, Theme.dark)
            border.width: 1
            border.color: CareDockPresentation.border(button.action, button.isFlashed, Theme.dark)
            Behavior on color { ColorAnimation { duration: button.isFlashed ? 160 : 260; easing.type: Easing.OutQuad } }
            Behavior on border.color { ColorAnimation { duration: button.isFlashed ? 160 : 260; easing.type: Easing.OutQuad } }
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
                transform: Translate { y: Motion.reduceMotion ? 0 : button.badgeHopY }
                scale: Motion.reduceMotion ? 1 : button.badgeScale

                Repeater {
                    model: button.rippleId ? [button.rippleId] : []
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
                    font.weight: Font.Bold
                    color: Theme.inkPrimary
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    opacity: button.showSentLabel ? 0 : 1
                    Behavior on opacity { NumberAnimation { duration: button.showSentLabel ? 160 : 260; easing.type: Easing.OutQuad } }
                }
                RoundedText {
                    objectName: "careSentLabel"
                    width: parent.width - 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    visible: opacity > 0
                    text: CareDockPresentation.sentLabel
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: CareDockPresentation.pillForeground(button.action, Theme.dark)
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    opacity: button.showSentLabel ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: button.showSentLabel ? 160 : 260; easing.type: Easing.OutQuad } }
                }
            }
        }

        // The burst rises from just above the middle of the button's top edge.
        Item {
            objectName: "careBurstAnchor"
            x: parent.width / 2
            y: -4
            Repeater {
                model: button.burstId ? [button.burstId] : []
                CareActionParticlesView {
                    objectName: "careParticles"
                    symbols: CareDockPresentation.particleSymbols(button.action)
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
            button.triggerFeedback()
            button.tapped()
        }
    }
}
