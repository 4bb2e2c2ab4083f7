import QtQuick
import QtQuick.Controls.Basic
import Duovella

// A labelled switch of the care card: title and note at the leading edge, the switch trailing,
// its track in `tint` while on.
Item {
    id: row
    property string title
    property string note
    property bool checked: false
    property color tint
    property alias switchObjectName: toggle.objectName
    readonly property real trackWidth: 51
    readonly property real trackHeight: 31
    signal toggled(bool checked)

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(labels.implicitHeight, toggle.implicitHeight)

    Column {
        id: labels
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        RoundedText {
            width: parent.width
            wrapMode: Text.Wrap
            text: row.title
            font.pixelSize: TextStyles.footnote
            weight: Font.DemiBold
            color: Theme.inkPrimary
        }
        RoundedText {
            width: parent.width
            wrapMode: Text.Wrap
            text: row.note
            font.pixelSize: 11
            color: Theme.inkMuted
        }
    }

    Switch {
        id: toggle
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        implicitWidth: row.trackWidth
        implicitHeight: row.trackHeight
        checked: row.checked
        onToggled: row.toggled(checked)
        contentItem: Item {}
        // The switch's own quick ease-out as it flips.
        indicator: ContinuousRectangle {
            implicitWidth: row.trackWidth
            implicitHeight: row.trackHeight
            radius: height / 2
            color: toggle.checked ? row.tint : Theme.switchOffTrack
            Behavior on color {
                EaseOutColorAnimation { duration: 160 }
            }
            Rectangle {
                objectName: "switchKnob"
                width: 27
                height: 27
                radius: height / 2
                y: 2
                x: toggle.checked ? parent.width - width - 2 : 2
                color: CareCardPresentation.switchKnob
                Behavior on x { EaseOutAnimation { duration: 160 } }
            }
        }
    }
}
