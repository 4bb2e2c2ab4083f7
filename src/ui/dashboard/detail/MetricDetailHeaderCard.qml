import QtQuick
import Duovella

// The metric detail sheet's header card: the person's mascot, name and sync age, then the
// headline value and its encouraging sentence.
ContinuousRectangle {
    id: card
    objectName: "detailHeaderCard"
    required property metricDetailHeader header

    height: headerRow.implicitHeight + 32
    radius: 24
    color: Theme.settingsCardFill

    Row {
        id: headerRow
        x: 16
        y: 16
        width: card.width - 32
        spacing: 14
        MascotCharacterView {
            id: headerMascot
            objectName: "detailMascot"
            anchors.verticalCenter: parent.verticalCenter
            style: card.header.avatarStyle
            mood: card.header.mood
            size: 62
            animated: true
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: headerRow.width - headerMascot.width - headerRow.spacing
            spacing: 4
            Row {
                id: nameRow
                spacing: 6
                width: parent.width
                RoundedText {
                    objectName: "detailName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, nameRow.width - syncBadge.width - nameRow.spacing)
                    // The partner's name stays inside its line.
                    clip: true
                    text: card.header.name
                    font.pixelSize: TextStyles.headline
                    weight: Font.ExtraBold
                    color: Theme.inkPrimary
                    elide: Text.ElideRight
                }
                ContinuousRectangle {
                    id: syncBadge
                    anchors.verticalCenter: parent.verticalCenter
                    width: syncText.implicitWidth + 16
                    height: syncText.implicitHeight + 6
                    radius: height / 2
                    color: Theme.withOpacity(card.header.accent, 0.14)
                    RoundedText {
                        id: syncText
                        objectName: "detailSyncText"
                        anchors.centerIn: parent
                        text: card.header.syncText
                        font.pixelSize: 11
                        weight: Font.DemiBold
                        color: card.header.accent
                    }
                }
            }
            RoundedText {
                objectName: "detailHeadline"
                width: parent.width
                text: card.header.headline
                font.pixelSize: 24
                weight: Font.ExtraBold
                color: Theme.inkPrimary
                wrapMode: Text.Wrap
            }
            RoundedText {
                objectName: "detailSubText"
                visible: text !== ""
                width: parent.width
                text: card.header.subText
                font.pixelSize: 12
                weight: Font.Medium
                color: Theme.inkSecondary
                wrapMode: Text.Wrap
            }
        }
    }
}
