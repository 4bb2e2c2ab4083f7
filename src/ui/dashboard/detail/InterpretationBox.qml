import QtQuick
import Duovella

// An explanation box of the metric detail sheet: a symbol and title in the accent, then the body.
ContinuousRectangle {
    id: box
    property string icon
    property string title
    property string bodyText
    property color accent: Theme.inkPrimary

    implicitHeight: column.implicitHeight + 30
    radius: 20
    color: Theme.settingsCardFill

    FontMetrics { id: bodyMetrics; font: body.font }

    Column {
        id: column
        x: 15
        y: 15
        width: box.width - 30
        spacing: 7
        Row {
            spacing: 5
            SymbolIcon {
                objectName: "boxIcon"
                anchors.verticalCenter: parent.verticalCenter
                name: box.icon
                font.pixelSize: TextStyles.footnote
                color: box.accent
            }
            RoundedText {
                objectName: "boxTitle"
                text: box.title
                font.pixelSize: TextStyles.footnote
                weight: Font.Bold
                color: box.accent
            }
        }
        RoundedText {
            id: body
            objectName: "boxBody"
            width: parent.width
            text: box.bodyText
            font.pixelSize: 12
            weight: Font.Medium
            color: Theme.inkSecondary
            wrapMode: Text.Wrap
            // Three points between lines.
            lineHeightMode: Text.FixedHeight
            lineHeight: bodyMetrics.height + 3
        }
    }
}
