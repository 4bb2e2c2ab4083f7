import QtQuick
import Duovella

// A stat tile of the metric detail sheet: title, large value and a wrapping note.
ContinuousRectangle {
    id: pill
    property string title
    property string value
    property string note

    implicitHeight: column.implicitHeight + 28
    radius: 20
    color: Theme.settingsCardFill

    Column {
        id: column
        x: 14
        y: 14
        width: pill.width - 28
        spacing: 5
        RoundedText {
            objectName: "pillTitle"
            width: parent.width
            text: pill.title
            font.pixelSize: 11
            weight: Font.Bold
            color: Theme.inkSecondary
            wrapMode: Text.Wrap
        }
        RoundedText {
            objectName: "pillValue"
            width: parent.width
            text: pill.value
            font.pixelSize: 21
            weight: Font.ExtraBold
            color: Theme.inkPrimary
            wrapMode: Text.Wrap
        }
        RoundedText {
            objectName: "pillNote"
            width: parent.width
            text: pill.note
            font.pixelSize: 11
            weight: Font.Medium
            color: Theme.inkMuted
            wrapMode: Text.Wrap
        }
    }
}
