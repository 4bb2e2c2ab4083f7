pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// The four metric cards of the shown person in two columns: stress, sleep, activity, battery. The
// first three open their detail sheet after a light haptic; the battery card takes no taps.
Item {
    id: grid
    required property vitalSnapshot snapshot
    property color themeTint: Theme.inkPrimary
    // While true, the snapshot or tint changes inside a spring, which the cards follow.
    property bool springChange: false
    property real springResponse: 0.22
    property real springDampingFraction: 0.85
    property real cardHeight: 128
    // A MetricKind value.
    signal detailRequested(int kind)

    readonly property real spacing: 12
    readonly property real cellWidth: Math.max(10, (width - spacing) / 2)

    implicitWidth: 2 * 150 + spacing
    implicitHeight: cells.implicitHeight

    Grid {
        id: cells
        width: grid.width
        columns: 2
        columnSpacing: grid.spacing
        rowSpacing: grid.spacing
        verticalItemAlignment: Grid.AlignVCenter

        Repeater {
            model: MetricCardPresentation.cardKinds
            SoftScaleButton {
                id: cell
                required property int modelData
                readonly property metricCardContent content: MetricCardPresentation.card(grid.snapshot, modelData, grid.themeTint)
                objectName: "metricCard_" + MetricCardPresentation.kindName(modelData)
                width: grid.cellWidth
                height: metricCard.height
                // The battery card does nothing when tapped (and so never shrinks).
                enabled: content.opensDetail
                onClicked: {
                    Haptics.impact("light")
                    grid.detailRequested(modelData)
                }
                MetricCard {
                    id: metricCard
                    objectName: "metricCardBody"
                    width: cell.width
                    content: cell.content
                    cardHeight: grid.cardHeight
                    springChange: grid.springChange
                    springResponse: grid.springResponse
                    springDampingFraction: grid.springDampingFraction
                }
            }
        }
    }
}
