import QtQuick
import Duovella

// One city of the weather bar: its weather symbol with city and temperature, or a placeholder,
// pushed to the leading or the trailing edge. The text never wraps; it shrinks to 82 % first.
Item {
    id: chip
    property bool hasWeather: false
    property string emoji
    property string text
    property bool highlighted: false
    property bool alignLeading: true
    property color themeTint: Theme.inkPrimary

    implicitHeight: Math.max(emojiText.implicitHeight, label.implicitHeight)

    Row {
        id: row
        spacing: 4
        height: parent.height
        width: Math.min(implicitWidth, chip.width)
        x: chip.alignLeading ? 0 : chip.width - width
        RoundedText {
            id: emojiText
            objectName: "chipEmoji"
            visible: chip.hasWeather
            anchors.verticalCenter: parent.verticalCenter
            text: chip.emoji
            font.pixelSize: 13
        }
        RoundedText {
            id: label
            objectName: "chipText"
            anchors.verticalCenter: parent.verticalCenter
            // The city and the placeholder can be partner text: they stay inside their line.
            clip: true
            width: Math.min(implicitWidth, chip.width - (emojiText.visible ? emojiText.width + row.spacing : 0))
            text: chip.text
            font.pixelSize: chip.hasWeather ? 12 : 11
            weight: chip.hasWeather || chip.highlighted ? Font.Bold : Font.DemiBold
            color: chip.hasWeather ? Theme.inkPrimary : chip.highlighted ? chip.themeTint : Theme.inkMuted
            horizontalAlignment: chip.alignLeading ? Text.AlignLeft : Text.AlignRight
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: chip.hasWeather ? 10 : 9
            elide: Text.ElideRight
        }
    }
}
