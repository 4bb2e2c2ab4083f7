import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Controls.Basic
import Duovella

// The full-screen pairing gate: the phone's own code for the partner to type, a field for the
// partner's code, and the waiting stage. Each time it comes on screen it registers the phone in its
// own waiting room and then refreshes the weather; the view model's polling finds the partner.
Item {
    id: gate
    required property DashboardViewModel viewModel

    property alias partnerCodeInput: codeField.text
    readonly property bool copiedToast: gateActions.copied
    property bool showSettingsSheet: false
    readonly property bool isCodeFieldFocused: codeField.editing

    readonly property int myStyle: Mascot.styleOf(viewModel.mySnapshot.avatarEmoji)
    readonly property color accent: Mascot.primaryTint(myStyle)
    readonly property pairingGateLayout sizes: PairingGateRules.layout(height)
    readonly property bool working: viewModel.isCloudWorking
    readonly property string errorText: viewModel.cloudErrorMessage
    // Counts text still being composed, as the field shows it.
    readonly property bool canJoin: PairingGateRules.canJoin(codeField.displayText, working)

    PairingGateActions {
        id: gateActions
        viewModel: gate.viewModel
        actions: App.actions
        pasteboard: Pasteboard
        haptics: Haptics
        shown: gate.visible
    }

    function clearFieldFocus(): void {
        codeField.clearFocus()
    }
    function openSettings(): void {
        clearFieldFocus()
        showSettingsSheet = true
    }
    function joinFromButton(): void {
        TextComposition.commit(codeField.input)
        clearFieldFocus()
        gateActions.join(partnerCodeInput)
    }
    function joinFromReturnKey(): void {
        TextComposition.commit(codeField.input)
        if (gateActions.joinFromReturnKey(partnerCodeInput)) clearFieldFocus()
    }

    HealingAuroraBackground {
        anchors.fill: parent
        avatarStyle: gate.myStyle
    }

    Flickable {
        id: scroller
        objectName: "gateScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 8 + 16)
        boundsBehavior: Flickable.StopAtBounds
        // Dragging the content puts the keyboard away.
        onMovementStarted: gate.clearFieldFocus()

        ColumnLayout {
            id: column
            objectName: "gateColumn"
            x: 20
            y: 8
            width: scroller.width - 40
            height: scroller.contentHeight - 8 - 16
            spacing: gate.sizes.sectionSpacing

            RowLayout {
                Layout.fillWidth: true
                RoundedText {
                    text: "Tevi"
                    font.pixelSize: 24
                    weight: Font.ExtraBold
                }
                Item { Layout.fillWidth: true }
                AbstractButton {
                    objectName: "settingsButton"
                    focusPolicy: Qt.NoFocus
                    leftPadding: 13
                    rightPadding: 13
                    topPadding: 8
                    bottomPadding: 8
                    onClicked: gate.openSettings()
                    contentItem: Row {
                        spacing: 5
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "gearshape.fill"
                            font.pixelSize: TextStyles.caption
                            font.weight: Font.Bold
                        }
                        RoundedText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "形象与设置"
                            font.pixelSize: TextStyles.caption
                            weight: Font.Bold
                        }
                    }
                    background: ContinuousRectangle {
                        radius: height / 2
                        color: Theme.cardFill
                    }
                }
            }

            Item { Layout.fillHeight: true }

            GlassCard {
                objectName: "waitingCard"
                Layout.fillWidth: true
                cornerRadius: 30
                padding: gate.sizes.stageCardPad
                tintColor: gate.accent

                ColumnLayout {
                    spacing: 14
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16
                        ColumnLayout {
                            objectName: "ownSide"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 100
                            spacing: 6
                            MascotCharacterView {
                                objectName: "ownMascot"
                                Layout.alignment: Qt.AlignHCenter
                                style: gate.myStyle
                                mood: Mascot.Relaxed
                                size: gate.sizes.mascotSize
                            }
                            RoundedText {
                                Layout.alignment: Qt.AlignHCenter
                                text: "我"
                                font.pixelSize: TextStyles.caption
                                weight: Font.Bold
                            }
                        }
                        WaitingDots {
                            objectName: "waitingDots"
                            Layout.alignment: Qt.AlignVCenter
                            accent: gate.accent
                        }
                        ColumnLayout {
                            objectName: "partnerSide"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 100
                            spacing: 6
                            Item {
                                objectName: "partnerPlaceholder"
                                Layout.alignment: Qt.AlignHCenter
                                Layout.preferredWidth: gate.sizes.mascotSize
                                Layout.preferredHeight: gate.sizes.mascotSize
                                Shape {
                                    objectName: "placeholderCircle"
                                    anchors.centerIn: parent
                                    width: gate.sizes.placeholderDiameter
                                    height: gate.sizes.placeholderDiameter
                                    ShapePath {
                                        strokeColor: Theme.withOpacity(gate.accent, 0.45)
                                        strokeWidth: PairingGateRules.placeholderStrokeWidth
                                        strokeStyle: ShapePath.DashLine
                                        dashPattern: PairingGateRules.placeholderDashPattern
                                        fillColor: "transparent"
                                        // The stroke lies inside the circle.
                                        PathAngleArc {
                                            centerX: gate.sizes.placeholderDiameter / 2
                                            centerY: gate.sizes.placeholderDiameter / 2
                                            radiusX: (gate.sizes.placeholderDiameter - PairingGateRules.placeholderStrokeWidth) / 2
                                            radiusY: radiusX
                                            startAngle: -90
                                            sweepAngle: 360
                                        }
                                    }
                                }
                                SymbolIcon {
                                    anchors.centerIn: parent
                                    name: "heart.fill"
                                    font.pixelSize: TextStyles.title3
                                    color: Theme.withOpacity(gate.accent, 0.45)
                                }
                            }
                            RoundedText {
                                Layout.alignment: Qt.AlignHCenter
                                text: "等待伴侣"
                                font.pixelSize: TextStyles.caption
                                weight: Font.Bold
                                color: Theme.inkMuted
                            }
                        }
                    }
                    RoundedText {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "需双方配对成功后方可进入专属空间"
                        font.pixelSize: TextStyles.footnote
                        weight: Font.Bold
                        color: gate.accent
                    }
                }
            }

            GlassCard {
                objectName: "myCodeCard"
                Layout.fillWidth: true
                cornerRadius: 26
                padding: gate.sizes.cardPad
                tintColor: gate.accent

                ColumnLayout {
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        RoundedText {
                            text: "我的专属配对码"
                            font.pixelSize: TextStyles.subheadline
                            weight: Font.Bold
                        }
                        Item { Layout.fillWidth: true }
                        AbstractButton {
                            objectName: "refreshCodeButton"
                            enabled: !gate.working
                            opacity: enabled ? 1 : 0.5
                            focusPolicy: Qt.NoFocus
                            padding: 0
                            onClicked: gateActions.refreshCode()
                            contentItem: Row {
                                spacing: 3
                                SymbolIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "arrow.triangle.2.circlepath"
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                    color: Theme.inkMuted
                                }
                                RoundedText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "换一个"
                                    font.pixelSize: 11
                                    weight: Font.Bold
                                    color: Theme.inkMuted
                                }
                            }
                        }
                    }
                    ContinuousRectangle {
                        objectName: "codeBox"
                        Layout.fillWidth: true
                        implicitHeight: codeText.implicitHeight + 2 * gate.sizes.codeBoxVerticalPad
                        radius: 16
                        color: Theme.inputFieldFill
                        RoundedText {
                            id: codeText
                            objectName: "myCodeText"
                            anchors.centerIn: parent
                            text: gate.viewModel.waitingOrDraftCode
                            font.pixelSize: 32
                            weight: Font.ExtraBold
                            font.letterSpacing: 5
                            color: gate.accent
                        }
                    }
                    AbstractButton {
                        objectName: "copyCodeButton"
                        readonly property string label: copyLabel.text
                        readonly property string symbolName: copySymbol.name
                        Layout.fillWidth: true
                        focusPolicy: Qt.NoFocus
                        topPadding: 13
                        bottomPadding: 13
                        onClicked: gateActions.copyCode(codeText.text)
                        // Built at once: ids inside it are read from outside,
                        // and there is no style content that deferring would spare.
                        contentItem: Item { // qmllint disable deferred-property-id
                            implicitWidth: copyRow.implicitWidth
                            implicitHeight: copyRow.implicitHeight
                            Row {
                                id: copyRow
                                anchors.centerIn: parent
                                spacing: 6
                                SymbolIcon {
                                    id: copySymbol
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: PairingGateRules.copyButtonSymbol(gate.copiedToast)
                                    font.pixelSize: TextStyles.subheadline
                                    font.weight: Font.Bold
                                    color: Theme.onAccent
                                }
                                RoundedText {
                                    id: copyLabel
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: PairingGateRules.copyButtonText(gate.copiedToast)
                                    font.pixelSize: TextStyles.subheadline
                                    weight: Font.Bold
                                    color: Theme.onAccent
                                }
                            }
                        }
                        background: ContinuousRectangle {
                            radius: 16
                            color: gate.accent
                        }
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: parent.width
                        Layout.topMargin: 2
                        spacing: 6
                        ActivitySpinner {
                            objectName: "waitingSpinner"
                            Layout.alignment: Qt.AlignVCenter
                            color: Theme.inkMuted
                        }
                        RoundedText {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: "正在实时等待对方输入代码，匹配成功将自动进入…"
                            font.pixelSize: 11
                            weight: Font.Medium
                            color: Theme.inkMuted
                        }
                    }
                }
            }

            GlassCard {
                objectName: "partnerCodeCard"
                Layout.fillWidth: true
                cornerRadius: 26
                padding: gate.sizes.cardPad
                tintColor: gate.accent

                ColumnLayout {
                    spacing: 12
                    RoundedText {
                        text: "或者：输入对方的专属码"
                        font.pixelSize: TextStyles.subheadline
                        weight: Font.Bold
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        FilledTextField {
                            id: codeField
                            objectName: "partnerCodeField"
                            Layout.fillWidth: true
                            radius: 14
                            placeholderText: "输入对方的 6 位代码"
                            font.pixelSize: TextStyles.body
                            weight: Font.Bold
                            inputMethodHints: PairingGateRules.codeFieldInputHints
                            onAccepted: gate.joinFromReturnKey()
                        }
                        AbstractButton {
                            objectName: "joinButton"
                            Layout.fillHeight: false
                            enabled: gate.canJoin
                            opacity: enabled ? 1 : 0.5
                            focusPolicy: Qt.NoFocus
                            leftPadding: 16
                            rightPadding: 16
                            topPadding: 12
                            bottomPadding: 12
                            onClicked: gate.joinFromButton()
                            contentItem: Row {
                                spacing: 4
                                ActivitySpinner {
                                    objectName: "joinSpinner"
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: gate.working
                                    color: Theme.onAccent
                                }
                                RoundedText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "立即配对"
                                    font.pixelSize: TextStyles.subheadline
                                    weight: Font.Bold
                                    color: Theme.onAccent
                                }
                            }
                            background: ContinuousRectangle {
                                radius: 14
                                color: gate.accent
                            }
                        }
                    }
                }
            }

            ContinuousRectangle {
                objectName: "errorBanner"
                Layout.fillWidth: true
                visible: gate.errorText.length > 0
                implicitHeight: bannerRow.implicitHeight + 24
                radius: 16
                color: Theme.cardFill
                RowLayout {
                    id: bannerRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 6
                    SymbolIcon {
                        objectName: "errorBannerSymbol"
                        Layout.alignment: Qt.AlignTop
                        name: "exclamationmark.triangle.fill"
                        font.pixelSize: TextStyles.body
                        color: Theme.systemOrange
                    }
                    RoundedText {
                        objectName: "errorBannerText"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        wrapMode: Text.Wrap
                        // The backend's text may be long or stack marks beyond its lines.
                        clip: true
                        text: gate.errorText
                        font.pixelSize: TextStyles.caption
                        weight: Font.Medium
                    }
                }
            }

            Item { Layout.fillHeight: true }
        }
    }

    SettingsSheet {
        objectName: "gateSettingsSheet"
        viewModel: gate.viewModel
        open: gate.showSettingsSheet
        onDismissed: gate.showSettingsSheet = false
    }
}
