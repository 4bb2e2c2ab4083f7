import QtQuick
import QtQuick.Controls.Basic
import Duovella

// One mascot style of the setup's grid: the still mascot over its character name, tinted and
// outlined while it is the chosen style.
AbstractButton {
    id: cell
    required property string style
    property bool selected: false

    focusPolicy: Qt.NoFocus
    topPadding: 8
    bottomPadding: 8
    leftPadding: 0
    rightPadding: 0

    contentItem: Column {
        spacing: 4
        MascotCharacterView {
            anchors.horizontalCenter: parent.horizontalCenter
            style: Mascot.styleOf(cell.style)
            mood: Mascot.Relaxed
            size: 42
            animated: false
        }
        RoundedText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Mascot.characterName(Mascot.styleOf(cell.style))
            font.pixelSize: 11
            font.weight: Font.Bold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
    background: Rectangle {
        objectName: "styleCellFill"
        radius: 15
        color: InitialSetupPresentation.styleCellFill(cell.style, cell.selected, Theme.inputFieldFill)
        Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.OutCubic } }
        Rectangle {
            objectName: "styleCellOutline"
            anchors.fill: parent
            radius: parent.radius
            color: "transparent"
            border.width: 1.8
            border.color: InitialSetupPresentation.styleCellOutline(cell.style, cell.selected)
            Behavior on border.color { ColorAnimation { duration: 220; easing.type: Easing.OutCubic } }
        }
    }
}
