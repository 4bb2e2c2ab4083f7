import QtQuick
import QtQuick.Layouts
import Duovella

// The last reply given from a care notification, as one quiet line; not interactive.
ContinuousRectangle {
    id: row
    objectName: "receiptRow"
    property string text
    property color symbolColor

    implicitHeight: content.implicitHeight + 16
    radius: 14
    color: Theme.cardSecondaryFill

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 6
        SymbolIcon {
            name: "checkmark.circle.fill"
            color: row.symbolColor
            font.pixelSize: TextStyles.caption
            font.weight: Font.Bold
        }
        RoundedText {
            objectName: "receiptText"
            Layout.fillWidth: true
            // The receipt names the partner: it stays inside its line.
            clip: true
            text: row.text
            color: Theme.inkPrimary
            font.pixelSize: 11
            weight: Font.Bold
            maximumLineCount: 1
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
        }
    }
}
