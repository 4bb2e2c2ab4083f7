import QtQuick
import Duovella

// The four metric cards (placeholder until they are built).
Item {
    id: grid
    property var snapshot
    property color themeTint
    property real cardHeight: 128
    // "stress", "sleep" or "activity".
    signal detailRequested(string kind)
    implicitHeight: 2 * cardHeight + 12
}
