import QtQuick
import Duovella

// One sleep stage tile: coloured dot and title, hours, and the share with its description.
ContinuousRectangle {
    id: tile
    property string title
    property string hours
    property string subLine
    property color stageColor: Theme.inkPrimary

    implicitHeight: column.implicitHeight + 20
    radius: 14
    color: Theme.inputFieldFill

    Column {
        id: column
        x: 10
        y: 10
        width: tile.width - 20
        spacing: 4
        Row {
            spacing: 4
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                radius: 3.5
                color: tile.stageColor
            }
            RoundedText {
                objectName: "stageTitle"
                text: tile.title
                font.pixelSize: 11
                weight: Font.Bold
                color: Theme.inkSecondary
            }
        }
        RoundedText {
            objectName: "stageHours"
            text: tile.hours
            font.pixelSize: 17
            weight: Font.ExtraBold
            color: Theme.inkPrimary
        }
        RoundedText {
            objectName: "stageSubLine"
            width: parent.width
            text: tile.subLine
            font.pixelSize: 10
            weight: Font.Medium
            color: Theme.inkMuted
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            elide: Text.ElideRight
        }
    }
}
