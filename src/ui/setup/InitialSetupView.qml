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
    // The accent as drawn: a tap on a style moves it there along the tap's spring, the prefill at
    // once. Everything tinted with the accent follows it.
    property color shownAccent: accent
    Behavior on shownAccent {
        enabled: setup.styleTapping
        SpringColorAnimation { response: 0.22; dampingFraction: 0.85 }
    }
    // True only while a tap sets the style: what changes then animates with the tap's spring.
    property bool styleTapping: false
    // 0 in step 0 and 1 after it, moving along the step change's spring: the indicator, the card
    // and the main button's title change together.
    property real stepProgress: step === 0 ? 0 : 1
    Behavior on stepProgress { SpringNumberAnimation { response: 0.24; dampingFraction: 0.85 } }

    InitialSetupFlow {
        id: flow
        viewModel: setup.viewModel
        actions: App.actions
        careService: App.careService
        onSetupCompleted: setup.setupCompleted()
    }

    function pickStyle(style: int): void {
        styleTapping = true
        flow.selectedStyle = style
        styleTapping = false
    }
    onStepChanged: {
        if (step !== 0 && permissionsLoader.status === Loader.Null)
            permissionsLoader.setSource(Qt.resolvedUrl("PermissionsStepCard.qml"), { flow: flow })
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
                    ContinuousRectangle {
                        required property int index
                        objectName: "stepCapsule" + index
                        width: InitialSetupPresentation.indicatorWidthAt(index, setup.stepProgress)
                        height: 8
                        radius: 4
                        color: InitialSetupPresentation.indicatorColorAt(index, setup.stepProgress, setup.shownAccent,
                                                                         Theme.inkMuted)
                    }
                }
            }

            Item { Layout.fillHeight: true }

            Item {
                id: cardHolder
                objectName: "stepCardHolder"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                // The frame moves from one card's height to the other's with the step's spring.
                implicitHeight: pickerCard.implicitHeight
                                + (permissionsLoader.implicitHeight - pickerCard.implicitHeight) * setup.stepProgress

                GlassCard {
                    id: pickerCard
                    objectName: "pickerCard"
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    cornerRadius: 30
                    padding: 20
                    tintColor: setup.shownAccent
                    opacity: 1 - setup.stepProgress
                    visible: opacity > 0

                    ColumnLayout {
                        spacing: 16
                        MascotCharacterView {
                            objectName: "pickerMascot"
                            Layout.alignment: Qt.AlignHCenter
                            style: setup.selectedStyle
                            mood: Mascot.Relaxed
                            size: 88
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            RoundedText {
                                Layout.alignment: Qt.AlignHCenter
                                text: "欢迎来到 Tevi"
                                font.pixelSize: TextStyles.title3
                                weight: Font.ExtraBold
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
                            weight: Font.DemiBold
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
                                    animatesSelection: setup.styleTapping
                                    topPadding: 8
                                    bottomPadding: 8
                                    onClicked: setup.pickStyle(modelData)
                                }
                            }
                        }
                    }
                }

                // The permissions card, built when the step first shows it (its file is read only
                // then) and fading in over the picker.
                Loader {
                    id: permissionsLoader
                    objectName: "permissionsLoader"
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: setup.stepProgress
                    visible: opacity > 0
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
                    readonly property string label: InitialSetupPresentation.mainButtonTitle(setup.step)
                    Layout.fillWidth: true
                    enabled: !setup.isFinishingPermissions
                    opacity: enabled ? 1 : 0.5
                    focusPolicy: Qt.NoFocus
                    topPadding: 15
                    bottomPadding: 15
                    onClicked: setup.advance()
                    // Built at once: ids inside it are read from outside,
                    // and there is no style content that deferring would spare.
                    contentItem: Item { // qmllint disable deferred-property-id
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
                            // The title crossfades from one step's text to the other's while its
                            // width follows, with the step's spring.
                            Item {
                                objectName: "setupMainTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                width: firstTitle.implicitWidth
                                       + (secondTitle.implicitWidth - firstTitle.implicitWidth) * setup.stepProgress
                                height: Math.max(firstTitle.implicitHeight, secondTitle.implicitHeight)
                                RoundedText {
                                    id: firstTitle
                                    objectName: "setupTitleStep0"
                                    anchors.centerIn: parent
                                    text: InitialSetupPresentation.mainButtonTitle(0)
                                    font.pixelSize: TextStyles.headline
                                    weight: Font.Bold
                                    color: Theme.onAccent
                                    opacity: 1 - setup.stepProgress
                                    visible: opacity > 0
                                }
                                RoundedText {
                                    id: secondTitle
                                    objectName: "setupTitleStep1"
                                    anchors.centerIn: parent
                                    text: InitialSetupPresentation.mainButtonTitle(1)
                                    font.pixelSize: TextStyles.headline
                                    weight: Font.Bold
                                    color: Theme.onAccent
                                    opacity: setup.stepProgress
                                    visible: opacity > 0
                                }
                            }
                        }
                    }
                    background: ContinuousRectangle {
                        radius: 20
                        color: setup.shownAccent
                    }
                }
            }
        }
    }
}
