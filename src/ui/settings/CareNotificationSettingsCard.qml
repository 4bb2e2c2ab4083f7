import QtQuick
import QtQuick.Controls.Basic
import Duovella

// The settings sheet's care card: whether notifications are allowed (or a button that asks), and
// the two partner-alert switches, bound straight to the care service, which stores them.
SettingsCard {
    id: card
    required property CareNotificationService careService
    readonly property bool authorized: careService.isAuthorized

    stackSpacing: 12

    Item {
        width: parent.width
        implicitHeight: Math.max(header.implicitHeight, permission.implicitHeight)

        SettingsCardLabel {
            id: header
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            symbol: "bell.badge.fill"
            text: "关怀提醒与后台守护"
        }

        Item {
            id: permission
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: card.authorized ? chip.implicitWidth : askButton.implicitWidth
            implicitHeight: card.authorized ? chip.implicitHeight : askButton.implicitHeight
            width: implicitWidth
            height: implicitHeight

            Control {
                id: chip
                objectName: "notificationChip"
                visible: card.authorized
                anchors.right: parent.right
                leftPadding: 9
                rightPadding: 9
                topPadding: 4
                bottomPadding: 4
                background: ContinuousRectangle { radius: height / 2; color: Theme.systemGreenChipFill }
                contentItem: RoundedText {
                    text: "通知已开启"
                    font.pixelSize: 11
                    weight: Font.Bold
                    color: CareCardPresentation.chipText
                }
            }

            AbstractButton {
                id: askButton
                objectName: "notificationPermissionButton"
                visible: !card.authorized
                enabled: visible
                anchors.right: parent.right
                leftPadding: 10
                rightPadding: 10
                topPadding: 5
                bottomPadding: 5
                focusPolicy: Qt.NoFocus
                background: ContinuousRectangle { radius: height / 2; color: CareCardPresentation.permissionButtonFill }
                contentItem: RoundedText {
                    text: "开启通知权限"
                    font.pixelSize: 11
                    weight: Font.Bold
                    color: "white"
                }
                onClicked: App.actions.requestNotificationAuthorization()
            }
        }
    }

    CareSwitchRow {
        objectName: "stressAlertRow"
        switchObjectName: "stressAlertSwitch"
        title: "伴侣压力偏高提醒（≥ 76）"
        note: "TA 压力偏高时提醒送个抱抱"
        tint: CareCardPresentation.stressSwitchTint
        checked: card.careService.stressAlertsEnabled
        onToggled: checked => card.careService.stressAlertsEnabled = checked
    }

    CareSwitchRow {
        objectName: "batteryAlertRow"
        switchObjectName: "batteryAlertSwitch"
        title: "伴侣低电量提醒（≤ 20%）"
        note: "TA 手机快没电且未充电时主动通知"
        tint: CareCardPresentation.batterySwitchTint
        checked: card.careService.batteryAlertsEnabled
        onToggled: checked => card.careService.batteryAlertsEnabled = checked
    }
}
