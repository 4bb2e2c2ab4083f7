import QtQuick
import Duovella

// The one window: a phone-shaped, resizable window showing the root screen.
Window {
    id: window
    visible: true
    minimumWidth: 320
    minimumHeight: 560
    color: Theme.canvasBase

    DashboardView {
        anchors.fill: parent
    }
}
