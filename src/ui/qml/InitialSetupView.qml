import QtQuick
import Duovella

// The first-run setup (placeholder until it is built).
Item {
    id: setup
    required property var viewModel
    // The setup finished; the root screen sets its setup-completed flag.
    signal setupCompleted()

    HealingAuroraBackground { anchors.fill: parent }
    RoundedText { anchors.centerIn: parent; text: "欢迎来到 Tevi" }
}
