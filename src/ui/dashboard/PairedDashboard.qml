pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Duovella

// The dashboard while paired: the aurora of the shown person, the scrolling column (top bar,
// mascot stage, header, metric cards, care dock pushed to the bottom) with pull to refresh, and
// the toast over it. The sheets and the heart pulse belong to the root screen, which it asks to
// open a sheet or to send a care gesture.
Item {
    id: paired
    objectName: "pairedDashboard"
    required property DashboardViewModel viewModel
    required property DashboardPresenter presenter
    required property real heartScale
    signal settingsRequested()
    // A MetricKind value.
    signal detailRequested(int kind)
    // A CareAction value.
    signal careRequested(int action)

    readonly property dashboardLayout layout: presenter.layoutFor(scroller.height)
    // The theme tint as drawn, and the stage, weather bar, dock and toast tinted with it.
    property color tint: presenter.themeTint
    Behavior on tint {
        enabled: paired.presenter.springChange
        SpringColorAnimation {
            response: paired.presenter.changeSeconds
            dampingFraction: paired.presenter.changeDampingFraction
        }
    }

    // The refresh started by the last pull; null once it has returned and deleted itself.
    property TaskHandle refreshHandle: null
    readonly property bool refreshing: refreshHandle !== null && refreshHandle.running
    // How far the column must be pulled down to start a refresh.
    readonly property real pullThreshold: wheelPull.threshold

    function startRefresh() {
        if (!refreshing) refreshHandle = App.actions.refreshCurrentMode()
    }

    // A touchpad or mouse wheel pulled down while the column is at its top adds up like a drag.
    WheelPull {
        id: wheelPull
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
                    onSettingsRequested: paired.settingsRequested()
                }
                TwinMascotStage {
                    Layout.fillWidth: true
                    viewModel: paired.viewModel
                    presenter: paired.presenter
                    activeTint: paired.tint
                    layout: paired.layout
                    heartScale: paired.heartScale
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
                    // Each card moves its own tint, which may be the low-battery pink.
                    themeTint: paired.presenter.themeTint
                    springChange: paired.presenter.springChange
                    springResponse: paired.presenter.changeSeconds
                    springDampingFraction: paired.presenter.changeDampingFraction
                    cardHeight: paired.layout.cardHeight
                    onDetailRequested: (kind) => paired.detailRequested(kind)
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
                    onCareTapped: (action) => paired.careRequested(action)
                }
            }
        }
    }

    // Over the column, it sees every wheel event first (the column is where it was before the
    // event moves it) and passes each on.
    Item {
        objectName: "wheelPullArea"
        anchors.fill: parent
        WheelHandler {
            target: null
            blocking: false
            orientation: Qt.Vertical
            // A handler takes only mouse wheels unless told otherwise; touchpads send wheel
            // events too.
            acceptedDevices: PointerDevice.AllDevices
            onWheel: (event) => {
                const atTop = scroller.contentY <= -scroller.topMargin + 0.5
                if (wheelPull.add(event.pixelDelta.y, event.angleDelta.y, event.phase, Clock.now(), atTop))
                    paired.startRefresh()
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
        changeAnimates: paired.presenter.changeAnimates
        changeIsSpring: paired.presenter.changeIsSpring
        changeSeconds: paired.presenter.changeSeconds
        changeDampingFraction: paired.presenter.changeDampingFraction
        tint: paired.tint
        textColor: paired.presenter.toastTextColor
    }
}
