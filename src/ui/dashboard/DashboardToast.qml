import QtQuick
import Duovella

// The dashboard's toast: a tinted capsule near the top that slides in from the top edge and fades,
// coming along the spring its text is set with (0.25 s, damping 0.85) and leaving along the ease-out
// it is cleared with (0.25 s). It takes no touches, so taps reach the dashboard beneath.
Item {
    id: toast
    objectName: "dashboardToast"
    // The view model's toast text; empty when there is none.
    property string text
    required property color tint
    required property color textColor

    readonly property bool shown: text !== ""
    // Kept while the capsule leaves, so that it leaves with its text.
    property string shownText: ""
    onTextChanged: if (text !== "") shownText = text
    // 0 above the top edge and clear, 1 in place.
    property real presence: 0
    onShownChanged: {
        if (shown) {
            leave.stop()
            enter.restart()
        } else {
            enter.stop()
            leave.restart()
        }
    }
    Component.onCompleted: {
        shownText = text
        presence = shown ? 1 : 0
    }
    SpringNumberAnimation { id: enter; target: toast; property: "presence"; to: 1; response: 0.25; dampingFraction: 0.85 }
    EaseOutAnimation { id: leave; target: toast; property: "presence"; to: 0; duration: 250 }

    enabled: false
    anchors.left: parent.left
    anchors.right: parent.right
    height: capsule.height + 52

    Item {
        id: capsule
        objectName: "toastCapsule"
        x: 20
        width: parent.width - 40
        height: label.implicitHeight + 22
        y: -height + (52 + height) * toast.presence
        opacity: Math.min(1, toast.presence)
        visible: opacity > 0

        SoftShadow {
            x: body.x - blur
            y: body.y + 5 - blur
            width: body.width + 2 * blur
            height: body.height + 2 * blur
            radius: body.radius
            blur: 10
            color: Theme.withOpacity(toast.tint, 0.25)
        }
        ContinuousRectangle {
            id: body
            objectName: "toastBody"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, label.implicitWidth + 36)
            height: parent.height
            radius: height / 2
            color: Theme.withOpacity(toast.tint, 0.96)
            RoundedText {
                id: label
                objectName: "toastText"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, capsule.width - 36)
                // The toast can name the partner: its text stays inside the capsule's lines.
                clip: true
                text: toast.shownText
                color: toast.textColor
                font.pixelSize: TextStyles.footnote
                weight: Font.Bold
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
