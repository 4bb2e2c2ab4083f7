import QtQuick
import Duovella

// The settings page as the dashboard and the pairing gate present it: a bottom sheet whose surface
// runs from the highlighted style's aurora colour at its top edge to the canvas, holding the
// settings view while the sheet is on screen (so the screen beneath starts without it).
BottomSheet {
    id: sheet
    required property var viewModel
    // The settings view while the sheet is on screen, else null.
    readonly property Item view: content.item
    gradientTop: content.item ? content.item.gradientTop : "transparent"
    gradientBottom: Theme.canvasBase

    Loader {
        id: content
        anchors.fill: parent
        active: sheet.visible
        sourceComponent: Component {
            SettingsSheetView {
                objectName: "settingsView"
                viewModel: sheet.viewModel
                shown: sheet.open
                onDismissRequested: sheet.dismiss()
            }
        }
    }
}
