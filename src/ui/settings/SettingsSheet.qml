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
    readonly property SettingsSheetView view: content.count > 0 ? content.itemAt(0) as SettingsSheetView : null
    // The view draws its own top colour here while it is on screen.
    gradientTop: "transparent"
    gradientBottom: Theme.canvasBase

    // Builds the view while the sheet is visible and drops it after. A repeater of one rather than a
    // Loader, whose item Qt 6.4 creates in a context of its own, where a bound component may not be
    // built.
    Repeater {
        id: content
        model: sheet.visible ? 1 : 0
        SettingsSheetView {
            id: settingsView
            objectName: "settingsView"
            anchors.fill: parent
            viewModel: sheet.viewModel
            shown: sheet.open
            onDismissRequested: sheet.dismiss()
            Binding {
                target: sheet
                property: "gradientTop"
                value: settingsView.gradientTop
            }
            // The page pulled down from the top of its scroll drags the sheet and closes it.
            Binding {
                target: sheet
                property: "contentScroll"
                value: settingsView.contentScroll
            }
        }
    }
}
