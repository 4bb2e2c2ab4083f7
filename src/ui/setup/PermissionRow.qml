import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Duovella

// One permission of the setup: its symbol in a tinted circle, what it is for, and a chip that asks
// for it or shows that it is granted.
ContinuousRectangle {
    id: row
    property string icon
    property color tint
    property string title
    property string subtitle
    property bool done: false
    // The chip was tapped.
    signal requested()

    implicitHeight: content.implicitHeight + 24
    radius: 16
    color: Theme.inputFieldFill

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 18
            color: Theme.withOpacity(row.tint, 0.14)
            SymbolIcon {
                anchors.centerIn: parent
                name: row.icon
                color: row.tint
                font.pixelSize: TextStyles.body
                font.weight: Font.Bold
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RoundedText {
                Layout.fillWidth: true
                text: row.title
                font.pixelSize: TextStyles.footnote
                weight: Font.Bold
                wrapMode: Text.Wrap
            }
            RoundedText {
                Layout.fillWidth: true
                text: row.subtitle
                font.pixelSize: 11
                color: Theme.inkMuted
                wrapMode: Text.Wrap
            }
        }
        AbstractButton {
            id: chip
            objectName: row.objectName.length > 0 ? row.objectName + "Chip" : ""
            readonly property string label: chipText.text
            enabled: !row.done
            focusPolicy: Qt.NoFocus
            leftPadding: 12
            rightPadding: 12
            topPadding: 6
            bottomPadding: 6
            onClicked: row.requested()
            // Built at once: ids inside it are read from outside,
            // and there is no style content that deferring would spare.
            contentItem: RoundedText { // qmllint disable deferred-property-id
                id: chipText
                text: InitialSetupPresentation.permissionChipText(row.done)
                font.pixelSize: TextStyles.caption
                weight: Font.Bold
                color: row.done ? Theme.systemGreen : Theme.onAccent
            }
            background: ContinuousRectangle {
                radius: height / 2
                color: row.done ? Theme.systemGreenChipFill : row.tint
            }
        }
    }
}
