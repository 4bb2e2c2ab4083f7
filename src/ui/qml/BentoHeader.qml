import QtQuick
import Duovella

// The header row above the metric cards (placeholder until it is built).
Item {
    id: header
    property var snapshot
    property bool isMe: false
    implicitHeight: 24
    RoundedText {
        anchors.verticalCenter: parent.verticalCenter
        text: header.isMe ? "我的此刻看板" : (header.snapshot ? header.snapshot.displayName : "")
        color: App.inkSecondary
    }
}
