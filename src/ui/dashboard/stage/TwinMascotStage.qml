import QtQuick
import QtQuick.Layouts
import Duovella

// The first card of the paired dashboard: "我" and the partner side by side around the pulsing
// heart, the two-city weather bar and, after a reply from a notification, its receipt. Taps are
// reported to the root screen, which owns the focus, the pokes and the bursts.
GlassCard {
    id: stage
    objectName: "twinMascotStage"
    required property var viewModel
    required property var presenter
    required property color activeTint
    required property var layout
    required property bool isSquishingMe
    required property bool isSquishingPartner
    required property var meHeartBursts
    required property var partnerHeartBursts
    required property real heartScale

    signal mascotTapped(int person)
    signal heartTapped()

    readonly property var partnerSnapshot: presenter.stagePartnerSnapshot
    readonly property bool meFocused: viewModel.focusedPerson === stage.presenter.me

    cornerRadius: 30
    padding: 16
    tintColor: activeTint

    ColumnLayout {
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            MascotColumnButton {
                objectName: "mascotColumnMe"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                person: stage.presenter.me
                snapshot: stage.viewModel.mySnapshot
                name: "我"
                isSelected: stage.meFocused
                isSquishing: stage.isSquishingMe
                heartBursts: stage.meHeartBursts
                mascotSize: stage.meFocused ? stage.layout.selectedMascotSize : stage.layout.unselectedMascotSize
                stageFrameHeight: stage.layout.stageFrameHeight
                verticalPad: stage.layout.verticalPad
                squishScaleX: stage.presenter.squishScaleX
                squishScaleY: stage.presenter.squishScaleY
                squishTilt: stage.presenter.squishTiltDegrees(stage.presenter.me)
                onTapped: stage.mascotTapped(stage.presenter.me)
            }
            StageHeartButton {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                Layout.alignment: Qt.AlignVCenter
                heartScale: stage.heartScale
                onTapped: stage.heartTapped()
            }
            MascotColumnButton {
                objectName: "mascotColumnPartner"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                person: stage.presenter.partner
                snapshot: stage.partnerSnapshot
                name: stage.partnerSnapshot.displayName
                isSelected: !stage.meFocused
                isSquishing: stage.isSquishingPartner
                heartBursts: stage.partnerHeartBursts
                mascotSize: stage.meFocused ? stage.layout.unselectedMascotSize : stage.layout.selectedMascotSize
                stageFrameHeight: stage.layout.stageFrameHeight
                verticalPad: stage.layout.verticalPad
                squishScaleX: stage.presenter.squishScaleX
                squishScaleY: stage.presenter.squishScaleY
                squishTilt: stage.presenter.squishTiltDegrees(stage.presenter.partner)
                onTapped: stage.mascotTapped(stage.presenter.partner)
            }
        }

        DualCityWeatherBar {
            objectName: "dualCityWeatherBar"
            Layout.fillWidth: true
            myWeather: stage.viewModel.mySnapshot.cityWeather
            partnerName: stage.partnerSnapshot.displayName
            partnerWeather: stage.partnerSnapshot.cityWeather
            authStatus: stage.viewModel.locationAuthStatus
            themeTint: stage.activeTint
        }

        StageReceiptRow {
            Layout.fillWidth: true
            visible: !!stage.viewModel.latestWristReceipt
            text: stage.viewModel.latestWristReceipt
            symbolColor: stage.presenter.receiptSymbolColor
        }
    }
}
