import QtQuick
import Duovella

// The dashboard's toast: a tinted capsule near the top that slides in from the top edge and fades.
// It takes no touches, so taps reach the dashboard beneath.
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
    Component.onCompleted: shownText = text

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
        y: toast.shown ? 52 : -height
        opacity: toast.shown ? 1 : 0
        visible: opacity > 0
        Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

        SoftShadow {
            x: body.x - blur
            y: body.y + 5 - blur
            width: body.width + 2 * blur
            height: body.height + 2 * blur
            radius: body.radius
            blur: 10
            color: Theme.withOpacity(toast.tint, 0.25)
        }
        Rectangle {
            id: body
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
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
