import QtQuick
import Duovella

// The care dock (placeholder until it is built).
Item {
    id: dock
    property color themeTint
    property real pillVerticalPad: 9
    // After the button's own effects; the raw value of the gesture.
    signal careTapped(string action)
    implicitHeight: 64 + 2 * pillVerticalPad
}
