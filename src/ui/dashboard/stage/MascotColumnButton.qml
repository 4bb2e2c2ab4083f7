import QtQuick
import Duovella

// One mascot of the stage as a button: the name capsule above the mascot, the hearts floating
// over it, and, while selected, a soft card behind both. `tapped` on every tap.
Item {
    id: column
    // The presenter's `me` or `partner`.
    required property int person
    required property var snapshot
    required property string name
    required property bool isSelected
    required property bool isSquishing
    required property var heartBursts
    required property real mascotSize
    required property real stageFrameHeight
    required property real verticalPad
    // The squish scale and the tilt while squishing.
    required property real squishScaleX
    required property real squishScaleY
    required property real squishTilt

    signal tapped()

    readonly property int avatarStyle: Mascot.styleOf(snapshot.avatarEmoji)
    readonly property color tint: Mascot.primaryTint(avatarStyle)

    implicitWidth: stack.implicitWidth + 12
    implicitHeight: stack.implicitHeight + 2 * verticalPad

    Rectangle {
        objectName: "selectedBackground"
        anchors.fill: parent
        visible: opacity > 0
        opacity: column.isSelected ? 1 : 0
        radius: 24
        color: Theme.cardSecondaryFill
        border.width: 1.5
        border.color: Theme.withOpacity(column.tint, 0.48)
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
    }

    Column {
        id: stack
        x: 6
        y: column.verticalPad
        width: column.width - 12
        spacing: 10

        Rectangle {
            id: capsule
            objectName: "nameCapsule"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(nameText.implicitWidth + 32, stack.width)
            height: nameText.implicitHeight + 11
            radius: height / 2
            color: Theme.withOpacity(column.tint, 0.14)
            RoundedText {
                id: nameText
                objectName: "nameText"
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                text: column.name
                color: column.tint
                font.pixelSize: 15
                font.weight: Font.ExtraBold
                maximumLineCount: 1
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
            }
        }

        Item {
            id: mascotArea
            objectName: "mascotArea"
            width: parent.width
            height: column.stageFrameHeight

            MascotCharacterView {
                id: mascot
                objectName: "stageMascot"
                anchors.centerIn: parent
                style: column.avatarStyle
                mood: Mascot.moodOf(column.snapshot.stressScore)
                size: column.mascotSize
                animated: true
                Behavior on size { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                transform: [
                    Scale {
                        id: squish
                        objectName: "mascotSquish"
                        origin.x: mascot.width / 2
                        origin.y: mascot.height
                        xScale: column.isSquishing ? column.squishScaleX : 1
                        yScale: column.isSquishing ? column.squishScaleY : 1
                        Behavior on xScale { NumberAnimation { duration: column.isSquishing ? 150 : 340; easing.type: Easing.OutBack; easing.overshoot: 2.2 } }
                        Behavior on yScale { NumberAnimation { duration: column.isSquishing ? 150 : 340; easing.type: Easing.OutBack; easing.overshoot: 2.2 } }
                    },
                    Rotation {
                        objectName: "mascotTilt"
                        origin.x: mascot.width / 2
                        origin.y: mascot.height / 2
                        angle: column.isSquishing ? column.squishTilt : 0
                        Behavior on angle { NumberAnimation { duration: column.isSquishing ? 150 : 340; easing.type: Easing.OutBack; easing.overshoot: 2.2 } }
                    }
                ]
            }

            Repeater {
                model: column.heartBursts
                FloatingHeartsBurstView {
                    anchors.fill: parent
                }
            }
        }
    }

    MouseArea {
        objectName: "mascotButton"
        anchors.fill: parent
        onClicked: column.tapped()
    }
}
