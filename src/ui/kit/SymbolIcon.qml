import QtQuick
import Duovella

// A system-symbol image, drawn from the icon font.
Text {
    property string name
    text: Symbols.glyph(name)
    textFormat: Text.PlainText
    font.family: Symbols.family
    color: Theme.inkPrimary
}
