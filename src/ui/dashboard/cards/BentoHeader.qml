import QtQuick
import QtQuick.Layouts
import Duovella

// Whose numbers the cards show: a small mascot, "我的此刻看板" or the partner's board, and how long
// ago the numbers were synced.
Item {
    id: header
    required property vitalSnapshot snapshot
    property bool isMe: false
    readonly property metricHeaderContent content: MetricCardPresentation.header(snapshot, isMe)

    implicitHeight: row.implicitHeight
    implicitWidth: row.implicitWidth + 8

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 6
        MascotCharacterView {
            objectName: "headerMascot"
            Layout.alignment: Qt.AlignVCenter
            style: header.content.avatarStyle
            mood: header.content.mood
            size: 22
            animated: false
        }
        RoundedText {
            objectName: "headerTitle"
            Layout.fillWidth: true
            // The title names the partner: it stays inside its line.
            clip: true
            text: header.content.title
            font.pixelSize: TextStyles.footnote
            weight: Font.Bold
            color: Theme.inkSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        RoundedText {
            objectName: "headerSyncText"
            text: header.content.syncText
            font.pixelSize: 11
            weight: Font.Medium
            color: Theme.inkMuted
        }
    }
}
