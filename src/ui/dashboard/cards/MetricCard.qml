import QtQuick
import QtQuick.Layouts
import Duovella

// One metric card of the dashboard grid: title with symbol and badge on top, the value (counting to
// a new one) and the progress capsule at the bottom, at least `cardHeight` tall.
GlassCard {
    id: card
    required property metricCardContent content
    property real cardHeight: 128
    // While true, the content changes inside a spring (a mascot tap's focus switch: 0.22 s,
    // damping 0.85): the tint moves along it and the value counts along it.
    required property bool springChange
    required property real springResponse
    required property real springDampingFraction
    // The card's tint as drawn: the glass, the badge, the band word, the bolt and the capsule.
    property color tint: content.tint
    Behavior on tint {
        enabled: card.springChange
        SpringColorAnimation { response: card.springResponse; dampingFraction: card.springDampingFraction }
    }

    cornerRadius: 24
    padding: 16
    tintColor: tint
    height: Math.max(cardHeight, implicitHeight)

    ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            SymbolIcon {
                objectName: "cardSymbol"
                name: card.content.symbol
                font.pixelSize: TextStyles.caption
                color: Theme.inkSecondary
            }
            RoundedText {
                objectName: "cardTitle"
                Layout.leftMargin: 4
                Layout.fillWidth: true
                text: card.content.title
                font.pixelSize: TextStyles.caption
                weight: Font.Bold
                color: Theme.inkSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item { Layout.minimumWidth: 4; Layout.preferredWidth: 4 }
            ContinuousRectangle {
                objectName: "cardBadgeCapsule"
                implicitWidth: badgeText.implicitWidth + (card.content.badgeCapsule ? 14 : 0)
                implicitHeight: badgeText.implicitHeight + (card.content.badgeCapsule ? 4 : 0)
                radius: height / 2
                color: card.content.badgeCapsule ? Theme.withOpacity(card.tint, 0.14) : "transparent"
                RoundedText {
                    id: badgeText
                    objectName: "cardBadge"
                    anchors.centerIn: parent
                    text: card.content.badge
                    font.pixelSize: 10
                    weight: Font.Bold
                    color: card.tint
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 2 }

        Row {
            id: valueRow
            Layout.fillWidth: true
            spacing: card.content.valueSpacing
            CountingNumberText {
                id: valueText
                objectName: "cardValue"
                text: card.content.value
                font.pixelSize: card.content.valueSize
                weight: Font.ExtraBold
                color: Theme.inkPrimary
                // Otherwise the counter's own spring.
                response: card.springChange ? card.springResponse : 0.28
                dampingFraction: card.springChange ? card.springDampingFraction : 0.85
            }
            RoundedText {
                objectName: "cardUnit"
                visible: text !== ""
                anchors.baseline: valueText.baseline
                width: Math.min(implicitWidth, Math.max(0, valueRow.width - valueText.width - valueRow.spacing))
                text: card.content.unit
                font.pixelSize: TextStyles.caption
                weight: Font.Bold
                color: card.content.unitTinted ? card.tint : Theme.inkSecondary
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                elide: Text.ElideRight
            }
            SymbolIcon {
                objectName: "cardBolt"
                visible: card.content.showsBolt
                anchors.baseline: valueText.baseline
                name: "bolt.fill"
                font.pixelSize: TextStyles.caption
                color: card.tint
            }
        }

        MetricProgressCapsule {
            objectName: "cardProgress"
            Layout.fillWidth: true
            Layout.preferredHeight: 6
            progress: card.content.progress
            tint: card.tint
        }
    }
}
