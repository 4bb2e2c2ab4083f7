pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// The settings page as the dashboard and the pairing gate present it: a bottom sheet whose surface
// runs from the highlighted style's aurora colour at its top edge to the canvas, holding the
// settings view while the sheet is on screen (so the screen beneath starts without it).
BottomSheet {
    id: sheet
    required property DashboardViewModel viewModel
    // The settings view while the sheet is on screen, else null.
    readonly property Item view: content.item as Item
    // The view draws its own top colour here while it is on screen.
    gradientTop: "transparent"
    gradientBottom: Theme.canvasBase

    // Builds the view from its file while the sheet is visible and drops it after, so a screen
    // that never opens its settings does not even load their types. The view draws its top colour
    // on this sheet and hands it its scroll.
    FileLoader {
        id: content
        anchors.fill: parent
        active: sheet.visible
        url: "SettingsSheetView.qml"
        initialProperties: ({ objectName: "settingsView", viewModel: sheet.viewModel, sheet: sheet })
    }
    Binding {
        target: content.item
        when: content.item !== null
        property: "shown"
        value: sheet.open
    }
    Connections {
        target: content.item
        ignoreUnknownSignals: true
        function onDismissRequested() { sheet.dismiss() }
    }
}
