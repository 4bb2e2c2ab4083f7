import QtQuick
import QtQuick.Controls.Basic
import Duovella

// One appearance mode of the settings sheet: its title, in the accent while selected.
AbstractButton {
    id: button
    required property string mode
    property bool selected: false
    property color accent

    topPadding: 8
    bottomPadding: 8
    focusPolicy: Qt.NoFocus
    text: mode

    background: ContinuousRectangle {
        radius: 11
        color: button.selected ? Theme.withOpacity(button.accent, 0.15) : Theme.inputFieldFill
    }
    contentItem: RoundedText {
        horizontalAlignment: Text.AlignHCenter
        text: button.mode
        font.pixelSize: TextStyles.caption
        weight: Font.Bold
        color: button.selected ? button.accent : Theme.inkSecondary
        elide: Text.ElideRight
    }
}
