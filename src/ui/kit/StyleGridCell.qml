import QtQuick
import QtQuick.Controls.Basic
import Duovella

// One style of the settings sheet's grid: the mascot, its name and its colour's name, filled and
// outlined in the style's tint while selected.
AbstractButton {
    id: cell
    required property string style
    property bool selected: false
    readonly property color tint: Mascot.primaryTint(Mascot.styleOf(style))

    topPadding: 9
    bottomPadding: 9
    leftPadding: 4
    rightPadding: 4
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        objectName: "styleCellBackground"
        radius: 16
        color: cell.selected ? Theme.withOpacity(cell.tint, 0.14) : Theme.inputFieldFill
        // Qt draws a rectangle's border inside its outline.
        border.width: 1.8
        border.color: cell.selected ? cell.tint : "transparent"
    }
    contentItem: Column {
        spacing: 5
        MascotCharacterView {
            anchors.horizontalCenter: parent.horizontalCenter
            style: Mascot.styleOf(cell.style)
            mood: Mascot.Relaxed
            size: 44
            animated: false
        }
        RoundedText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Mascot.characterName(Mascot.styleOf(cell.style))
            // 11.5 and 9.5 points, at the nearest whole pixel size Qt takes.
            font.pixelSize: 12
            font.weight: Font.Bold
            color: Theme.inkPrimary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        RoundedText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Mascot.themeColorName(Mascot.styleOf(cell.style))
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: cell.tint
            elide: Text.ElideRight
        }
    }
}
