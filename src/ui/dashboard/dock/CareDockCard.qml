pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// The care dock: one row of four equal care buttons (hug, water, charge, good night) on a glass
// card. A tap runs the button's own acknowledgement, then reports the gesture.
GlassCard {
    id: dock
    property color themeTint: Theme.inkPrimary
    property real pillVerticalPad: 9
    // A CareAction value.
    signal careTapped(int action)

    cornerRadius: 26
    padding: 11
    tintColor: themeTint

    Row {
        id: row
        spacing: 8
        Repeater {
            id: buttons
            model: CareDockPresentation.actions
            CareDockActionButton {
                required property int modelData
                objectName: "careButton_" + CareDockPresentation.actionName(modelData)
                action: modelData
                verticalPadding: dock.pillVerticalPad
                width: (row.width - 3 * row.spacing) / 4
                onTapped: dock.careTapped(modelData)
            }
        }
    }
}
