import QtQuick
import QtQuick.Controls.Basic
import Duovella

// One card of the settings sheet: its content stacked at the leading edge, padded 16 points, on
// the settings card fill with continuous corners of radius 24. As wide as its parent.
Control {
    id: card
    property real stackSpacing: 12
    default property alias content: stack.data

    width: parent ? parent.width : implicitWidth
    padding: 16
    background: ContinuousRectangle {
        radius: 24
        color: Theme.settingsCardFill
    }
    // Built at once: ids inside it are read from outside,
    // and there is no style content that deferring would spare.
    contentItem: Column { // qmllint disable deferred-property-id
        id: stack
        spacing: card.stackSpacing
    }
}
