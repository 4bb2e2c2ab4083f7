import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Duovella

// The dashboard while paired: the aurora of the shown person, the scrolling column (top bar,
// mascot stage, header, metric cards, care dock pushed to the bottom) with pull to refresh, and
// the toast over it. Its state (focus effects, bursts, sheets) belongs to the root screen `host`.
Item {
    id: paired
    objectName: "pairedDashboard"
    required property var host
    readonly property var viewModel: host.viewModel
    readonly property var presenter: host.presenter
    readonly property var layout: presenter.layoutFor(scroller.height)
    readonly property color tint: presenter.themeTint

    // The refresh started by the last pull, until it returns.
    property var refreshHandle: null
    readonly property bool refreshing: refreshHandle !== null
    // How far the column must be pulled down to start a refresh.
    readonly property real pullThreshold: 64

    function startRefresh() {
        if (refreshing) return
        const handle = App.actions.refreshCurrentMode()
        refreshHandle = handle
        handle.finished.connect(function() { if (paired.refreshHandle === handle) paired.refreshHandle = null })
    }

    HealingAuroraBackground {
        anchors.fill: parent
        avatarStyle: paired.presenter.shownStyle
    }

    Flickable {
        id: scroller
        objectName: "dashboardScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragOverBounds
        // Held open under the indicator while refreshing.
        topMargin: paired.refreshing ? refreshIndicator.height + 12 : 0
        Behavior on topMargin { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        onDragEnded: if (contentY < -(topMargin + paired.pullThreshold)) paired.startRefresh()

        Item {
            id: content
            width: scroller.width
            height: Math.max(paired.layout.minimumContentHeight, column.implicitHeight + 18)

            ColumnLayout {
                id: column
                objectName: "dashboardColumn"
                anchors.fill: parent
                anchors.leftMargin: 18
                anchors.rightMargin: 18
                anchors.topMargin: 6
                anchors.bottomMargin: 12
                spacing: 12

                DashboardTopBar {
                    Layout.fillWidth: true
                    dotColor: paired.presenter.dotColor
                    strokeColor: paired.presenter.settingsStrokeColor
                    onSettingsRequested: paired.host.showSettingsSheet = true
                }
                TwinMascotStage {
                    Layout.fillWidth: true
                    viewModel: paired.viewModel
                    presenter: paired.presenter
                    activeTint: paired.tint
                    layout: paired.layout
                    isSquishingMe: paired.host.isSquishingMe
                    isSquishingPartner: paired.host.isSquishingPartner
                    meHeartBursts: paired.host.meHeartBursts
                    partnerHeartBursts: paired.host.partnerHeartBursts
                    heartScale: paired.host.heartScale
                    onMascotTapped: (person) => paired.host.handleMascotTap(person)
                    onHeartTapped: paired.host.triggerMascotPoke(paired.presenter.partner)
                }
                BentoHeader {
                    objectName: "bentoHeader"
                    Layout.fillWidth: true
                    snapshot: paired.presenter.shownSnapshot
                    isMe: !paired.presenter.isPartnerFocused
                }
                MetricCardGrid {
                    objectName: "metricCardGrid"
                    Layout.fillWidth: true
                    snapshot: paired.presenter.shownSnapshot
                    themeTint: paired.tint
                    cardHeight: paired.layout.cardHeight
                    onDetailRequested: (kind) => paired.host.activeMetricDetail = kind
                }
                Item {
                    objectName: "dockSpacer"
                    Layout.fillHeight: true
                    Layout.minimumHeight: 6
                }
                CareDockCard {
                    objectName: "careDockCard"
                    Layout.fillWidth: true
                    themeTint: paired.tint
                    pillVerticalPad: paired.layout.pillVerticalPad
                    onCareTapped: (action) => paired.host.sendCare(action)
                }
            }
        }
    }

    BusyIndicator {
        id: refreshIndicator
        objectName: "refreshIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 32
        height: 32
        running: paired.refreshing
        visible: paired.refreshing
    }

    DashboardToast {
        anchors.top: parent.top
        text: paired.viewModel.hugToastText
        tint: paired.tint
        textColor: paired.presenter.toastTextColor
    }
}
