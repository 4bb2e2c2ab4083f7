pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Duovella

// The settings sheet's content: own mascot style and nickname, appearance, the health data source,
// the care alerts, the paired room with its unpair action, and the privacy note. SettingsSheet puts
// it in a BottomSheet, binds `shown` to the sheet being open (a change to true is an appearance, to
// false a disappearance, however it was closed), draws `gradientTop` under the whole sheet, lets
// `contentScroll` pulled down past its top drag the sheet and closes the sheet on `dismissRequested`.
Item {
    id: settings
    required property DashboardViewModel viewModel
    property bool shown: false
    // The sheet that presents the view, if any: it draws `gradientTop` under the whole sheet and
    // follows `contentScroll` pulled down past its top.
    property BottomSheet sheet: null
    signal dismissRequested()

    // View-local state, refilled from the profile store each time the sheet comes on screen.
    property alias nicknameInput: nicknameField.text
    readonly property int selectedStyle: presenter.selectedStyle
    property bool showDeleteConfirm: false

    readonly property color accent: Mascot.primaryTint(selectedStyle)
    // The top of the sheet's surface gradient, which the host draws under the whole sheet.
    readonly property color gradientTop: SettingsSheetStyle.gradientTopColor(selectedStyle)
    // The page's scroll, which the host's sheet follows when it is pulled down past its top.
    readonly property Flickable contentScroll: scroll

    Binding {
        target: settings.sheet
        when: settings.sheet !== null
        property: "gradientTop"
        value: settings.gradientTop
    }
    Binding {
        target: settings.sheet
        when: settings.sheet !== null
        property: "contentScroll"
        value: settings.contentScroll
    }

    SettingsSheetPresenter {
        id: presenter
        viewModel: settings.viewModel
        actions: App.actions
        // The sheet leaves once the unpair has returned, whatever its outcome.
        onUnpairFinished: settings.dismissRequested()
    }

    function prefill(): void {
        nicknameField.text = presenter.prefill()
        showDeleteConfirm = false
    }

    function commitProfileChangesIfNeeded(): void {
        TextComposition.commit(nicknameField.input)
        presenter.commitProfileChangesIfNeeded(nicknameField.text, selectedStyle)
    }

    // A tap on a style saves it at once, with whatever name is typed.
    function pickStyle(style: int): void {
        presenter.selectedStyle = style
        commitProfileChangesIfNeeded()
    }

    function done(): void {
        commitProfileChangesIfNeeded()
        dismissRequested()
    }

    onShownChanged: {
        if (shown) {
            prefill()
        } else {
            showDeleteConfirm = false
            commitProfileChangesIfNeeded()
        }
    }
    Component.onCompleted: if (shown) prefill()
    // A host that drops the view while it is shown makes it disappear too.
    Component.onDestruction: if (shown) commitProfileChangesIfNeeded()

    // The navigation bar: inline title and the trailing "完成".
    Item {
        id: navigationBar
        objectName: "settingsNavigationBar"
        width: parent.width
        height: 44
        z: 2

        RoundedText {
            objectName: "settingsTitle"
            anchors.centerIn: parent
            text: "个人设置"
            font.pixelSize: TextStyles.headline
            weight: Font.DemiBold
            color: Theme.inkPrimary
        }
        AbstractButton {
            id: doneButton
            objectName: "settingsDoneButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 8
            rightPadding: 8
            topPadding: 8
            bottomPadding: 8
            focusPolicy: Qt.NoFocus
            background: Item {}
            contentItem: RoundedText {
                text: "完成"
                font.pixelSize: TextStyles.subheadline
                weight: Font.Bold
                color: Theme.systemBlue
            }
            onClicked: settings.done()
        }
    }

    Flickable {
        id: scroll
        objectName: "settingsScroll"
        anchors.top: navigationBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: stack.height + 2 * stack.inset
        boundsBehavior: Flickable.DragOverBounds

        Column {
            id: stack
            objectName: "settingsStack"
            readonly property real inset: 18
            x: inset
            y: inset
            width: scroll.width - 2 * inset
            spacing: 16

            // Card 1: own mascot style and nickname.
            SettingsCard {
                objectName: "avatarCard"
                stackSpacing: 13

                RoundedText {
                    text: "我的跳动角色与主题色"
                    font.pixelSize: TextStyles.subheadline
                    weight: Font.Bold
                    color: Theme.inkPrimary
                }

                Item {
                    width: parent.width
                    implicitHeight: Math.max(ownMascot.height, nicknameField.implicitHeight)

                    MascotCharacterView {
                        id: ownMascot
                        objectName: "settingsOwnMascot"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        style: settings.selectedStyle
                        mood: Mascot.Relaxed
                        size: 48
                        animated: false
                    }
                    FilledTextField {
                        id: nicknameField
                        objectName: "nicknameField"
                        anchors.left: ownMascot.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        padding: 11
                        reservesPlaceholderHeight: true
                        radius: 13
                        placeholderText: "输入你的昵称（将显示在对方手机上）"
                        selectionColor: Theme.withOpacity(settings.accent, 0.35)
                        font.pixelSize: TextStyles.body
                        weight: Font.DemiBold
                        onAccepted: settings.commitProfileChangesIfNeeded()
                    }
                }

                Grid {
                    id: styleGrid
                    objectName: "styleGrid"
                    width: parent.width
                    columns: StyleGrid.columns
                    spacing: StyleGrid.spacing

                    Repeater {
                        model: Mascot.styles
                        StyleCell {
                            required property int modelData
                            objectName: "styleCell_" + Mascot.rawValue(modelData)
                            width: StyleGrid.cellWidth(styleGrid.width)
                            style: modelData
                            selected: modelData === settings.selectedStyle
                            mascotSize: 44
                            contentSpacing: 5
                            // 11.5 and 9.5 points, at the nearest whole pixel size Qt takes.
                            nameSize: 12
                            colorNameSize: 10
                            cornerRadius: 16
                            selectedFillOpacity: 0.14
                            topPadding: 9
                            bottomPadding: 9
                            leftPadding: 4
                            rightPadding: 4
                            onClicked: settings.pickStyle(modelData)
                        }
                    }
                }
            }

            // Card 2: appearance.
            SettingsCard {
                objectName: "appearanceCard"
                stackSpacing: 12

                SettingsCardLabel { symbol: "moon.stars.fill"; text: "外观与夜间模式" }

                Row {
                    id: appearanceRow
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: presenter.appearanceModes
                        AppearanceButton {
                            required property string modelData
                            objectName: "appearanceButton_" + modelData
                            mode: modelData
                            accent: settings.accent
                            width: SettingsSheetStyle.columnWidth(appearanceRow.width, 3, appearanceRow.spacing)
                            selected: App.settings.appearanceRaw === modelData
                            onClicked: App.settings.appearanceRaw = modelData
                        }
                    }
                }
            }

            // Card 3: the health data source.
            SettingsCard {
                objectName: "dataSourceCard"
                stackSpacing: 12

                Item {
                    width: parent.width
                    implicitHeight: Math.max(dataSourceLabel.implicitHeight, connectButton.implicitHeight)

                    SettingsCardLabel {
                        id: dataSourceLabel
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "heart.text.square.fill"
                        text: "我的健康数据源"
                    }
                    AbstractButton {
                        id: connectButton
                        objectName: "connectHealthButton"
                        readonly property bool syncing: settings.viewModel.isSyncing
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        leftPadding: 11
                        rightPadding: 11
                        topPadding: 6
                        bottomPadding: 6
                        focusPolicy: Qt.NoFocus
                        background: ContinuousRectangle { radius: height / 2; color: settings.accent }
                        contentItem: Row {
                            spacing: 4
                            ActivitySpinner {
                                objectName: "connectSpinner"
                                visible: connectButton.syncing
                                anchors.verticalCenter: parent.verticalCenter
                                color: "white"
                            }
                            SymbolIcon {
                                objectName: "connectSymbol"
                                visible: !connectButton.syncing
                                anchors.verticalCenter: parent.verticalCenter
                                name: "applewatch.radiowaves.left.and.right"
                                font.pixelSize: TextStyles.caption
                                color: "white"
                            }
                            RoundedText {
                                objectName: "connectTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                text: presenter.connectButtonTitle
                                font.pixelSize: TextStyles.caption
                                weight: Font.Bold
                                color: "white"
                            }
                        }
                        onClicked: App.actions.connectAndRefreshHealthKit(false)
                    }
                }

                RoundedText {
                    objectName: "statusBannerText"
                    readonly property string message: settings.viewModel.statusBannerMessage
                    visible: message.length > 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: message
                    font.pixelSize: TextStyles.caption2
                    color: Theme.inkSecondary
                }
            }

            // Card 4: care alerts.
            CareNotificationSettingsCard {
                objectName: "careCard"
                careService: App.careService
            }

            // Card 5: the paired room.
            Control {
                objectName: "pairedRoomRow"
                visible: presenter.showsPairedRoomRow
                width: parent.width
                padding: 15
                background: ContinuousRectangle { radius: 20; color: Theme.settingsCardFill }
                // Built at once: ids inside it are read from outside,
                // and there is no style content that deferring would spare.
                contentItem: Item { // qmllint disable deferred-property-id
                    implicitHeight: Math.max(roomText.implicitHeight, unpairButton.implicitHeight)
                    RoundedText {
                        id: roomText
                        objectName: "pairedRoomText"
                        anchors.left: parent.left
                        anchors.right: unpairButton.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: presenter.pairedRoomText
                        font.pixelSize: TextStyles.caption
                        weight: Font.DemiBold
                        color: Theme.inkSecondary
                    }
                    AbstractButton {
                        id: unpairButton
                        objectName: "unpairButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        focusPolicy: Qt.NoFocus
                        background: Item {}
                        contentItem: Row {
                            spacing: 4
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "link.badge.plus"
                                font.pixelSize: TextStyles.caption
                                color: Theme.systemRed
                            }
                            RoundedText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "解除配对"
                                font.pixelSize: TextStyles.caption
                                weight: Font.Bold
                                color: Theme.systemRed
                            }
                        }
                        onClicked: settings.showDeleteConfirm = true
                    }
                }
            }

            RoundedText {
                objectName: "privacyFooter"
                x: 6
                width: parent.width - 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "日常压力指数由 HRV 与静息心率估算生成，仅供日常生活状态参考，不构成医疗诊断。健康数据仅在主动配对后同步给同房间伴侣（限 2 人），可随时解绑并清空。"
                font.pixelSize: 11
                color: Theme.inkMuted
            }
        }
    }

    ConfirmDialog {
        id: unpairDialog
        objectName: "unpairDialog"
        open: settings.showDeleteConfirm
        title: "确定解除配对并退出当前专属空间吗？"
        message: "解除后将退回专属码等待配对页面，伴侣也将无法继续查看你的状态。"
        destructiveText: "解除配对并删除我的云端记录"
        cancelText: "取消"
        onConfirmed: {
            settings.showDeleteConfirm = false
            presenter.unpair()
        }
        onCancelled: settings.showDeleteConfirm = false
    }
}
