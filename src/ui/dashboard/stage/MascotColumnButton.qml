pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// One mascot of the stage as a button: the name capsule above the mascot, the hearts floating
// over it, and, while selected, a soft card behind both. `tapped` on every tap. A change of size or
// selection moves along the spring of the change that makes it (a mascot tap's focus switch: 0.22 s,
// 0.85) and shows at once without one; a squish moves along the spring its play gives.
Item {
    id: column
    required property vitalSnapshot snapshot
    required property string name
    required property bool isSelected
    // The mascot's squish and the bursts over it.
    required property StageSide play
    required property real mascotSize
    required property real stageFrameHeight
    required property real verticalPad
    // The squish scale and the tilt while squishing.
    required property real squishScaleX
    required property real squishScaleY
    required property real squishTilt

    // The spring the current change of size or selection is made inside, while there is one.
    required property bool springChange
    required property real springResponse
    required property real springDampingFraction

    signal tapped()

    readonly property int avatarStyle: Mascot.styleOf(snapshot.avatarEmoji)
    readonly property color tint: Mascot.primaryTint(avatarStyle)
    readonly property int mood: Mascot.moodOf(snapshot)
    readonly property bool isSquishing: play.isSquishing

    implicitWidth: stack.implicitWidth + 12
    implicitHeight: stack.implicitHeight + 2 * verticalPad

    // A change of focus, as the change that focuses animates it.
    component FocusSpring: SpringNumberAnimation {
        response: column.springResponse
        dampingFraction: column.springDampingFraction
    }
    // A change of the squish, along the spring of the poke or catch that made it.
    component SquishSpring: SpringNumberAnimation {
        response: column.play.squishResponse
        dampingFraction: column.play.squishDampingFraction
    }

    ContinuousRectangle {
        objectName: "selectedBackground"
        anchors.fill: parent
        visible: opacity > 0
        opacity: column.isSelected ? 1 : 0
        radius: 24
        color: Theme.cardSecondaryFill
        // A 1.5-point stroke inside the shape.
        borderWidth: 1.5
        borderColor: Theme.withOpacity(column.tint, 0.48)
        Behavior on opacity {
            enabled: column.springChange
            FocusSpring {}
        }
    }

    Column {
        id: stack
        x: 6
        y: column.verticalPad
        width: column.width - 12
        spacing: 10

        ContinuousRectangle {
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
                // Partner text stays inside its capsule, however many marks it stacks.
                clip: true
                horizontalAlignment: Text.AlignHCenter
                text: column.name
                color: column.tint
                font.pixelSize: 15
                weight: Font.ExtraBold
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
                mood: column.mood
                size: column.mascotSize
                animated: true
                Behavior on size {
                    enabled: column.springChange
                    FocusSpring {}
                }
                transform: [
                    Scale {
                        objectName: "mascotSquish"
                        origin.x: mascot.width / 2
                        origin.y: mascot.height
                        xScale: column.isSquishing ? column.squishScaleX : 1
                        yScale: column.isSquishing ? column.squishScaleY : 1
                        Behavior on xScale { SquishSpring {} }
                        Behavior on yScale { SquishSpring {} }
                    },
                    Rotation {
                        objectName: "mascotTilt"
                        origin.x: mascot.width / 2
                        origin.y: mascot.height / 2
                        angle: column.isSquishing ? column.squishTilt : 0
                        Behavior on angle { SquishSpring {} }
                    }
                ]
            }

            Repeater {
                model: column.play.heartBursts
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
