import QtQuick
import Duovella

// The metric detail sheet's content (placeholder until it is built).
Item {
    id: detail
    property string kind: "stress"
    property var snapshot
    property bool isPartner: false
    readonly property real fittedSheetHeight: kind === "stress" ? 640 : kind === "sleep" ? 565 : 470
    signal doneRequested()
}
