import QtQuick
import Duovella

// The pairing gate (placeholder until it is built).
Item {
    id: gate
    required property var viewModel

    HealingAuroraBackground { anchors.fill: parent }
    RoundedText { anchors.centerIn: parent; text: gate.viewModel.waitingOrDraftCode }
}
