import QtQuick
import QtQuick.Controls.Basic
import Duovella

// A modal confirmation over its parent, shaped as an action sheet: the title and message, one
// destructive action and a separate cancel action. A tap on the dim area or Escape cancels.
Item {
    id: dialog
    property bool open: false
    property string title
    property string message
    property string destructiveText
    property string cancelText: "取消"

    signal confirmed()
    signal cancelled()

    anchors.fill: parent
    z: 50
    visible: open

    property Item previousFocus: null
    onOpenChanged: {
        if (open) {
            previousFocus = Window.activeFocusItem
            panel.forceActiveFocus()
        } else if (previousFocus) {
            previousFocus.forceActiveFocus()
            previousFocus = null
        }
    }

    // The host closes the dialog (through `open`) on either signal.
    function cancel() {
        if (open) cancelled()
    }

    Rectangle {
        objectName: "dialogScrim"
        anchors.fill: parent
        color: "black"
        opacity: Theme.scrimOpacity
        MouseArea {
            anchors.fill: parent
            onClicked: dialog.cancel()
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Column {
        id: panel
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 8
        focus: true
        Keys.onEscapePressed: dialog.cancel()

        ContinuousRectangle {
            width: parent.width
            height: group.implicitHeight
            radius: 14
            color: Theme.settingsCardFill
            // Swallows taps between the texts.
            MouseArea { anchors.fill: parent }
            Column {
                id: group
                width: parent.width
                Item { width: 1; height: 14 }
                RoundedText {
                    objectName: "dialogTitle"
                    x: 16
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: dialog.title
                    font.pixelSize: TextStyles.footnote
                    weight: Font.DemiBold
                    color: Theme.inkSecondary
                }
                Item { width: 1; height: 6 }
                RoundedText {
                    objectName: "dialogMessage"
                    x: 16
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: dialog.message
                    font.pixelSize: TextStyles.footnote
                    color: Theme.inkSecondary
                }
                Item { width: 1; height: 14 }
                Rectangle { width: parent.width; height: 1; color: Theme.withOpacity(Theme.inkMuted, 0.3) }
                AbstractButton {
                    objectName: "dialogDestructiveButton"
                    width: parent.width
                    topPadding: 16
                    bottomPadding: 16
                    focusPolicy: Qt.NoFocus
                    contentItem: RoundedText {
                        horizontalAlignment: Text.AlignHCenter
                        text: dialog.destructiveText
                        font.pixelSize: TextStyles.body
                        color: Theme.systemRed
                        wrapMode: Text.Wrap
                    }
                    background: Item {}
                    onClicked: if (dialog.open) dialog.confirmed()
                }
            }
        }
        AbstractButton {
            objectName: "dialogCancelButton"
            width: parent.width
            topPadding: 16
            bottomPadding: 16
            focusPolicy: Qt.NoFocus
            background: ContinuousRectangle { radius: 14; color: Theme.settingsCardFill }
            contentItem: RoundedText {
                horizontalAlignment: Text.AlignHCenter
                text: dialog.cancelText
                font.pixelSize: TextStyles.body
                weight: Font.DemiBold
                color: Theme.systemBlue
            }
            onClicked: dialog.cancel()
        }
    }
}
