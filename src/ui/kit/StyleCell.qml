import QtQuick
import QtQuick.Controls.Basic
import Duovella

// One cell of a style grid: the still mascot over its character name and, where a screen asks for
// it, its colour's name; filled in the style's tint and outlined while selected, with continuous
// corners. Each screen sets its own sizes, paddings and whether the selection animates.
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
    // Fill and outline follow a change of selection along the style tap's spring (0.22 s, damping
    // 0.85) instead of switching at once, while this is true.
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
            weight: Font.Bold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        RoundedText {
            visible: cell.colorNameSize > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Mascot.themeColorName(cell.style)
            font.pixelSize: Math.max(1, cell.colorNameSize)
            weight: Font.DemiBold
            color: cell.tint
            elide: Text.ElideRight
        }
    }
    background: ContinuousRectangle {
        objectName: "styleCellFill"
        radius: cell.cornerRadius
        color: StyleGrid.cellFill(cell.style, cell.selected, cell.selectedFillOpacity, Theme.inputFieldFill)
        // The outline lies inside the edge, over the fill.
        borderWidth: 1.8
        borderColor: StyleGrid.cellOutline(cell.style, cell.selected)
        Behavior on color {
            enabled: cell.animatesSelection
            SpringColorAnimation { response: 0.22; dampingFraction: 0.85 }
        }
        Behavior on borderColor {
            enabled: cell.animatesSelection
            SpringColorAnimation { response: 0.22; dampingFraction: 0.85 }
        }
    }
}
