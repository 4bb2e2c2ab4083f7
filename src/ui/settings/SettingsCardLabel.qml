import QtQuick
import Duovella

// A card's title with its system symbol before it: subheadline, bold, primary ink.
Row {
    id: label
    property string symbol
    property alias text: title.text
    spacing: 6

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: label.symbol
        font.pixelSize: TextStyles.subheadline
        color: Theme.inkPrimary
    }
    RoundedText {
        id: title
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: TextStyles.subheadline
        weight: Font.Bold
        color: Theme.inkPrimary
    }
}
