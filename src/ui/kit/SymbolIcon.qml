import QtQuick
import Duovella

// A system-symbol image, drawn from the icon font.
Text {
    property string name
    text: App.symbol(name)
    textFormat: Text.PlainText
    font.family: App.symbolFamily
    color: App.inkPrimary
}
