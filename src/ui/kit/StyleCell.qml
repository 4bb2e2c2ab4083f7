import QtQuick
import QtQuick.Controls.Basic
import Duovella

// One cell of a style grid: the still mascot over its character name and, where a screen asks for
// it, its colour's name; filled in the style's tint and outlined while selected. Each screen sets
// its own sizes, paddings and whether the selection eases in.
AbstractButton {
    id: cell
    required property int style
    property bool selected: false
    property real mascotSize: 42
    property real contentSpacing: 4
    property real nameSize: 11
    // The colour's name under the character's; 0 leaves it out.
    property real colorNameSize: 0
    property real cornerRadius: 15
    property real selectedFillOpacity: 0.16
    // Fill and outline ease to a new selection instead of switching at once.
    property bool animatesSelection: false
    readonly property color tint: Mascot.primaryTint(style)

    focusPolicy: Qt.NoFocus
    leftPadding: 0
    rightPadding: 0

    contentItem: Column {
        spacing: cell.contentSpacing
        MascotCharacterView {
            anchors.horizontalCenter: parent.horizontalCenter
            style: cell.style
            mood: Mascot.Relaxed
            size: cell.mascotSize
            animated: false
        }
        RoundedText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Mascot.characterName(cell.style)
            font.pixelSize: cell.nameSize
            font.weight: Font.Bold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        RoundedText {
            visible: cell.colorNameSize > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Mascot.themeColorName(cell.style)
            font.pixelSize: Math.max(1, cell.colorNameSize)
            font.weight: Font.DemiBold
            color: cell.tint
            elide: Text.ElideRight
        }
    }
    background: Rectangle {
        objectName: "styleCellFill"
        radius: cell.cornerRadius
        color: StyleGrid.cellFill(cell.style, cell.selected, cell.selectedFillOpacity, Theme.inputFieldFill)
        Behavior on color {
            enabled: cell.animatesSelection
            ColorAnimation { duration: 220; easing.type: Easing.OutCubic }
        }
        // Over the fill, so the fill reaches the edge; Qt draws a border inside its rectangle.
        Rectangle {
            objectName: "styleCellOutline"
            anchors.fill: parent
            radius: cell.cornerRadius
            color: "transparent"
            border.width: 1.8
            border.color: StyleGrid.cellOutline(cell.style, cell.selected)
            Behavior on border.color {
                enabled: cell.animatesSelection
                ColorAnimation { duration: 220; easing.type: Easing.OutCubic }
            }
        }
    }
}
