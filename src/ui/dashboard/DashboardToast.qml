import QtQuick
import Duovella

// The dashboard's toast: a tinted capsule near the top that slides in from the top edge and fades,
// moving along the animation its text is set or cleared with (the view model's spring in, its
// ease-out out), at once when there is none. It takes no touches, so taps reach the dashboard
// beneath.
Item {
    id: toast
    objectName: "dashboardToast"
    // The view model's toast text; empty when there is none.
    property string text
    required property color tint
    required property color textColor
    // The animation of the change of `text` while it is made: a spring of `changeSeconds` and
    // `changeDampingFraction`, or an ease-out of `changeSeconds`.
    property bool changeAnimates: false
    property bool changeIsSpring: true
    property real changeSeconds: 0.25
    property real changeDampingFraction: 0.85

    readonly property bool shown: text !== ""
    // Kept while the capsule leaves, so that it leaves with its text.
    property string shownText: ""
    onTextChanged: if (text !== "") shownText = text
    // 0 above the top edge and clear, 1 in place.
    property real presence: 0
    onShownChanged: {
        springMove.stop()
        easeMove.stop()
        if (!changeAnimates) {
            presence = shown ? 1 : 0
        } else if (changeIsSpring) {
            springMove.to = shown ? 1 : 0
            springMove.start()
        } else {
            easeMove.to = shown ? 1 : 0
            easeMove.start()
        }
    }
    Component.onCompleted: {
        shownText = text
        presence = shown ? 1 : 0
    }
    SpringNumberAnimation {
        id: springMove
        target: toast
        property: "presence"
        response: toast.changeSeconds
        dampingFraction: toast.changeDampingFraction
    }
    EaseOutAnimation { id: easeMove; target: toast; property: "presence"; duration: toast.changeSeconds * 1000 }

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
        opacity: Math.max(0, Math.min(1, toast.presence))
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
