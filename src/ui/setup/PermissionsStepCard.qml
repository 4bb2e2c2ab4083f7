import QtQuick
import QtQuick.Layouts
import Duovella

// The setup's second step: the calm mascot, what the two permissions are for, and a row for each
// (health read access, notifications). The setup builds it when the step first shows it, on the
// setup's flow; the style, and so the accent, no longer changes then.
GlassCard {
    id: card
    required property InitialSetupFlow flow
    readonly property color accent: Mascot.primaryTint(flow.selectedStyle)

    objectName: "permissionsCard"
    cornerRadius: 30
    padding: 22
    tintColor: card.accent

    ColumnLayout {
        spacing: 16
        MascotCharacterView {
            objectName: "permissionsMascot"
            Layout.alignment: Qt.AlignHCenter
            style: card.flow.selectedStyle
            mood: Mascot.Calm
            size: 80
            animated: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 5
            RoundedText {
                Layout.alignment: Qt.AlignHCenter
                text: "开启健康与贴心提醒"
                font.pixelSize: TextStyles.title3
                weight: Font.ExtraBold
            }
            RoundedText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Apple Watch 测出的睡眠与压力会通过系统健康自动同步给配对后的伴侣"
                font.pixelSize: TextStyles.caption
                color: Theme.inkSecondary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            PermissionRow {
                objectName: "healthRow"
                Layout.fillWidth: true
                icon: "heart.fill"
                tint: InitialSetupPresentation.healthTint
                title: "Apple 健康只读授权"
                subtitle: "同步睡眠时长、HRV 压力与心率步数"
                done: card.flow.healthGranted
                onRequested: card.flow.connectHealth()
            }
            PermissionRow {
                objectName: "notificationRow"
                Layout.fillWidth: true
                icon: "bell.badge.fill"
                tint: card.accent
                title: "伴侣轻戳与低电量提醒"
                subtitle: "收到抱抱或对方手机快没电时通知你"
                done: card.flow.notificationGranted
                onRequested: card.flow.requestNotifications()
            }
        }
    }
}
