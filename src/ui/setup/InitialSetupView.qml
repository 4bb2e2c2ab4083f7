pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Duovella

// The two-step first run: pick a mascot style and a nickname, then offer health read access and
// notifications. The main button saves the profile on every tap and finally finishes the setup,
// whatever the two answers were.
Item {
    id: setup
    required property DashboardViewModel viewModel
    // The setup finished; the root screen sets its setup-completed flag.
    signal setupCompleted()

    readonly property int step: flow.step
    property alias nickname: nicknameField.text
    readonly property int selectedStyle: flow.selectedStyle
    property alias healthGranted: flow.healthGranted
    property alias notificationGranted: flow.notificationGranted
    readonly property bool isFinishingPermissions: flow.isFinishingPermissions
    readonly property color accent: Mascot.primaryTint(selectedStyle)

    InitialSetupFlow {
        id: flow
        viewModel: setup.viewModel
        actions: App.actions
        careService: App.careService
        onSetupCompleted: setup.setupCompleted()
    }

    function prefill(): void {
        nicknameField.text = flow.prefill()
    }
    Component.onCompleted: if (visible) prefill()
    onVisibleChanged: if (visible) prefill()

    function advance(): void {
        TextComposition.commit(nicknameField.input)
        if (flow.step === 0) nicknameField.clearFocus()
        flow.advance(nickname)
    }
    // Also past the main button: the flow runs it once at a time.
    function finish(): void {
        flow.finish()
    }

    HealingAuroraBackground {
        anchors.fill: parent
        avatarStyle: setup.selectedStyle
    }

    // Scrolls when the window is shorter than the content, so the main button stays reachable.
    Flickable {
        id: scroller
        objectName: "setupScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            objectName: "setupColumn"
            width: scroller.width
            height: scroller.contentHeight
            spacing: 18

            Row {
                objectName: "stepIndicator"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 14
                spacing: 6
                Repeater {
                    model: 2
                    Rectangle {
                        required property int index
                        objectName: "stepCapsule" + index
                        width: InitialSetupPresentation.indicatorWidth(index, setup.step)
                        height: 8
                        radius: 4
                        color: InitialSetupPresentation.indicatorColor(index, setup.step, setup.accent, Theme.inkMuted)
                        Behavior on width { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }
                        Behavior on color { ColorAnimation { duration: 240; easing.type: Easing.OutCubic } }
                    }
                }
            }

            Item { Layout.fillHeight: true }

            Item {
                objectName: "stepCardHolder"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                implicitHeight: setup.step === 0 ? pickerCard.implicitHeight : permissionsCard.implicitHeight
                Behavior on implicitHeight { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }

                GlassCard {
                    id: pickerCard
                    objectName: "pickerCard"
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    cornerRadius: 30
                    padding: 20
                    tintColor: setup.accent
                    opacity: setup.step === 0 ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }

                    ColumnLayout {
                        spacing: 16
                        MascotCharacterView {
                            objectName: "pickerMascot"
                            Layout.alignment: Qt.AlignHCenter
                            style: setup.selectedStyle
                            mood: Mascot.Relaxed
                            size: 88
                            animated: true
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            RoundedText {
                                Layout.alignment: Qt.AlignHCenter
                                text: "欢迎来到 Tevi"
                                font.pixelSize: TextStyles.title3
                                font.weight: Font.ExtraBold
                            }
                            RoundedText {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: "挑一只代表你的跳动小团子，并起个专属昵称"
                                font.pixelSize: TextStyles.caption
                                color: Theme.inkSecondary
                            }
                        }
                        FilledTextField {
                            id: nicknameField
                            objectName: "nicknameField"
                            Layout.fillWidth: true
                            radius: 14
                            placeholderText: "输入你的昵称（将显示在对方手机上）"
                            font.pixelSize: TextStyles.subheadline
                            font.weight: Font.DemiBold
                            horizontalAlignment: TextInput.AlignHCenter
                        }
                        Grid {
                            id: styleGrid
                            objectName: "styleGrid"
                            Layout.fillWidth: true
                            columns: StyleGrid.columns
                            spacing: StyleGrid.spacing
                            Repeater {
                                model: Mascot.styles
                                StyleCell {
                                    required property int modelData
                                    objectName: "styleCell-" + Mascot.rawValue(modelData)
                                    width: StyleGrid.cellWidth(styleGrid.width)
                                    style: modelData
                                    selected: modelData === setup.selectedStyle
                                    animatesSelection: true
                                    topPadding: 8
                                    bottomPadding: 8
                                    onClicked: flow.selectedStyle = modelData
                                }
                            }
                        }
                    }
                }

                GlassCard {
                    id: permissionsCard
                    objectName: "permissionsCard"
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    cornerRadius: 30
                    padding: 22
                    tintColor: setup.accent
                    opacity: setup.step === 0 ? 0 : 1
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }

                    ColumnLayout {
                        spacing: 16
                        MascotCharacterView {
                            objectName: "permissionsMascot"
                            Layout.alignment: Qt.AlignHCenter
                            style: setup.selectedStyle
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
                                font.weight: Font.ExtraBold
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
                                done: setup.healthGranted
                                onRequested: flow.connectHealth()
                            }
                            PermissionRow {
                                objectName: "notificationRow"
                                Layout.fillWidth: true
                                icon: "bell.badge.fill"
                                tint: setup.accent
                                title: "伴侣轻戳与低电量提醒"
                                subtitle: "收到抱抱或对方手机快没电时通知你"
                                done: setup.notificationGranted
                                onRequested: flow.requestNotifications()
                            }
                        }
                    }
                }
            }

            Item { Layout.fillHeight: true }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 22
                Layout.rightMargin: 22
                Layout.bottomMargin: 18
                spacing: 10
                AbstractButton {
                    id: mainButton
                    objectName: "setupMainButton"
                    readonly property string label: mainLabel.text
                    Layout.fillWidth: true
                    enabled: !setup.isFinishingPermissions
                    opacity: enabled ? 1 : 0.5
                    focusPolicy: Qt.NoFocus
                    topPadding: 15
                    bottomPadding: 15
                    onClicked: setup.advance()
                    contentItem: Item {
                        implicitWidth: mainRow.implicitWidth
                        implicitHeight: mainRow.implicitHeight
                        Row {
                            id: mainRow
                            anchors.centerIn: parent
                            spacing: 6
                            ActivitySpinner {
                                objectName: "setupSpinner"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: setup.isFinishingPermissions
                                size: 16
                                color: Theme.onAccent
                            }
                            RoundedText {
                                id: mainLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: InitialSetupPresentation.mainButtonTitle(setup.step)
                                font.pixelSize: TextStyles.headline
                                font.weight: Font.Bold
                                color: Theme.onAccent
                            }
                        }
                    }
                    background: Rectangle {
                        radius: 20
                        color: setup.accent
                    }
                }
            }
        }
    }
}
