import QtQuick
import QtQuick.Layouts
import Duovella

// The first card of the paired dashboard: "我" and the partner side by side around the pulsing
// heart, the two-city weather bar and, after a reply from a notification, its receipt. Taps go
// to the presenter, which owns the focus, the pokes and the bursts.
GlassCard {
    id: stage
    objectName: "twinMascotStage"
    required property DashboardViewModel viewModel
    required property DashboardPresenter presenter
    required property color activeTint
    required property dashboardLayout layout
    required property real heartScale

    readonly property vitalSnapshot partnerSnapshot: presenter.stagePartnerSnapshot
    readonly property bool meFocused: !presenter.isPartnerFocused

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
                snapshot: stage.viewModel.mySnapshot
                name: "我"
                isSelected: stage.meFocused
                play: stage.presenter.meSide
                mascotSize: stage.meFocused ? stage.layout.selectedMascotSize : stage.layout.unselectedMascotSize
                stageFrameHeight: stage.layout.stageFrameHeight
                verticalPad: stage.layout.verticalPad
                squishScaleX: stage.presenter.squishScaleX
                squishScaleY: stage.presenter.squishScaleY
                squishTilt: stage.presenter.squishTiltDegrees(Person.Me)
                springChange: stage.presenter.springChange
                springResponse: stage.presenter.changeSeconds
                springDampingFraction: stage.presenter.changeDampingFraction
                onTapped: stage.presenter.tapMascot(Person.Me)
            }
            StageHeartButton {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                Layout.alignment: Qt.AlignVCenter
                heartScale: stage.heartScale
                onTapped: stage.presenter.poke(Person.Partner)
            }
            MascotColumnButton {
                objectName: "mascotColumnPartner"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                snapshot: stage.partnerSnapshot
                name: stage.partnerSnapshot.displayName
                isSelected: !stage.meFocused
                play: stage.presenter.partnerSide
                mascotSize: stage.meFocused ? stage.layout.unselectedMascotSize : stage.layout.selectedMascotSize
                stageFrameHeight: stage.layout.stageFrameHeight
                verticalPad: stage.layout.verticalPad
                squishScaleX: stage.presenter.squishScaleX
                squishScaleY: stage.presenter.squishScaleY
                squishTilt: stage.presenter.squishTiltDegrees(Person.Partner)
                springChange: stage.presenter.springChange
                springResponse: stage.presenter.changeSeconds
                springDampingFraction: stage.presenter.changeDampingFraction
                onTapped: stage.presenter.tapMascot(Person.Partner)
            }
        }

        DualCityWeatherBar {
            objectName: "dualCityWeatherBar"
            Layout.fillWidth: true
            myWeather: stage.viewModel.mySnapshot.cityWeather
            partnerName: stage.partnerSnapshot.displayName
            partnerWeather: stage.partnerSnapshot.cityWeather
            authStatus: stage.presenter.locationAuthStatus
            themeTint: stage.activeTint
        }

        StageReceiptRow {
            Layout.fillWidth: true
            visible: text !== ""
            text: stage.viewModel.latestWristReceipt
            symbolColor: stage.presenter.receiptSymbolColor
        }
    }
}
