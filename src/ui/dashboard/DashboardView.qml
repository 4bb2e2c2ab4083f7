pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// The app's one root screen: the first-run setup until it has been completed, then the paired
// dashboard while the partner is connected and the pairing gate otherwise, fading between them.
// It owns the dashboard's screen state (sheets, the heart pulse, and through its presenter the
// stage's focus effects, pokes and bursts), which outlives the paired dashboard coming and going.
Item {
    id: root
    objectName: "dashboardView"
    readonly property DashboardViewModel viewModel: App.viewModel
    readonly property DashboardPresenter presenter: DashboardPresenter {
        viewModel: root.viewModel
        setupCompleted: App.settings.hasCompletedInitialSetup
    }
    readonly property int screen: presenter.rootScreen
    readonly property bool dashboardShown: screen === DashboardPresenter.Dashboard

    property bool showSettingsSheet: false
    // The kind (MetricKind) of the detail sheet while it is presented; `presentedMetricKind`
    // keeps the last one while the sheet slides away.
    property bool showMetricDetail: false
    property int presentedMetricKind: MetricKind.Stress

    // The heart pulse: `heartBeat` while it runs, `heartPhase` its position (0 rest, 1 beat).
    property bool heartBeat: false
    property real heartPhase: 0
    readonly property real heartScale: presenter.heartScale(Motion.reduceMotion, Motion.sceneActive, heartPhase)

    // Each mascot's squish and bursts, as the presenter plays them.
    readonly property bool isSquishingMe: presenter.meSide.isSquishing
    readonly property bool isSquishingPartner: presenter.partnerSide.isSquishing
    readonly property DashboardHeartBursts meHeartBursts: presenter.meSide.heartBursts
    readonly property DashboardHeartBursts partnerHeartBursts: presenter.partnerSide.heartBursts

    // The weather refresh of the dashboard's current appearance; null once the finished handle
    // has deleted itself.
    property TaskHandle weatherHandle: null

    function openMetricDetail(kind: int) {
        presentedMetricKind = kind
        showMetricDetail = true
    }

    // A care gesture from the dock: send it, then play the catch on the partner's mascot.
    function sendCare(action: int) {
        App.actions.sendQuickCare(action)
        presenter.playCatch(action)
    }

    // The pulse beats while the dashboard shows and motion is allowed, and rests behind the other
    // screens.
    function syncHeartBeatAnimation() {
        if (Motion.motionAllowed && dashboardShown) {
            if (!heartBeat) {
                heartBeat = true
                heartPulse.restart()
            }
        } else if (heartBeat) {
            heartBeat = false
            heartPulse.stop()
            heartPhase = 0
        }
    }

    function dashboardAppeared() {
        syncHeartBeatAnimation()
        weatherHandle = App.actions.refreshDualCityWeather(true, true)
    }
    function dashboardLeft() {
        syncHeartBeatAnimation()
        if (weatherHandle) weatherHandle.cancel()
        weatherHandle = null
        // The sheets belong to the dashboard: they close with it and stay closed when it returns.
        showSettingsSheet = false
        showMetricDetail = false
    }
    onDashboardShownChanged: dashboardShown ? dashboardAppeared() : dashboardLeft()
    Component.onCompleted: if (dashboardShown) dashboardAppeared()

    Connections {
        target: Motion
        function onChanged() { root.syncHeartBeatAnimation() }
    }

    SequentialAnimation {
        id: heartPulse
        loops: Animation.Infinite
        EaseInOutAnimation { target: root; property: "heartPhase"; from: 0; to: 1; duration: 1100 }
        EaseInOutAnimation { target: root; property: "heartPhase"; from: 1; to: 0; duration: 1100 }
    }

    // One of the three screens, faded in and out along the screen switch's spring, built from its
    // file while the layer shows, so a screen's types load only when it is first shown. Each build
    // starts with what `initialProperties` hold then (its required ones); inputs that change later
    // are bound to the built screen.
    component ScreenLayer: Item {
        id: layer
        property bool current: false
        required property url source
        required property var initialProperties
        // The screen built, while it is.
        readonly property Item item: loader.item as Item
        anchors.fill: parent
        opacity: current ? 1 : 0
        visible: opacity > 0
        enabled: current
        Behavior on opacity { SpringNumberAnimation { response: 0.28; dampingFraction: 0.85 } }
        FileLoader {
            id: loader
            anchors.fill: parent
            active: layer.visible
            url: layer.source
            initialProperties: layer.initialProperties
        }
    }

    ScreenLayer {
        id: setupLayer
        objectName: "setupLayer"
        current: root.screen === DashboardPresenter.Setup
        source: "InitialSetupView.qml"
        initialProperties: ({ viewModel: root.viewModel })
        Connections {
            target: setupLayer.item
            ignoreUnknownSignals: true
            function onSetupCompleted() { App.settings.hasCompletedInitialSetup = true }
        }
    }
    ScreenLayer {
        id: gateLayer
        objectName: "gateLayer"
        current: root.screen === DashboardPresenter.Gate
        source: "PairingGateView.qml"
        initialProperties: ({ viewModel: root.viewModel })
    }
    ScreenLayer {
        id: dashboardLayer
        objectName: "dashboardLayer"
        current: root.dashboardShown
        source: "PairedDashboard.qml"
        initialProperties: ({ viewModel: root.viewModel, presenter: root.presenter, heartScale: root.heartScale })
        Binding {
            target: dashboardLayer.item
            when: dashboardLayer.item !== null
            property: "heartScale"
            value: root.heartScale
        }
        Connections {
            target: dashboardLayer.item
            ignoreUnknownSignals: true
            function onSettingsRequested() { root.showSettingsSheet = true }
            function onDetailRequested(kind: int) { root.openMetricDetail(kind) }
            function onCareRequested(action: int) { root.sendCare(action) }
        }
    }

    SettingsSheet {
        objectName: "settingsSheet"
        viewModel: root.viewModel
        open: root.showSettingsSheet && root.dashboardShown
        onDismissed: root.showSettingsSheet = false
    }

    BottomSheet {
        id: detailSheet
        objectName: "metricDetailSheet"
        open: root.showMetricDetail && root.dashboardShown && detailContent.item !== null
        // The built content sets the height it fits and hands over its scroll.
        sheetHeight: height
        onDismissed: root.showMetricDetail = false
        // Built from its file while asked for or still sliding, as the screens above.
        FileLoader {
            id: detailContent
            anchors.fill: parent
            active: root.showMetricDetail || detailSheet.visible
            url: "MetricDetailSheet.qml"
            initialProperties: ({
                snapshot: root.presenter.shownSnapshot,
                kind: root.presentedMetricKind,
                isPartner: root.presenter.isPartnerFocused,
                presentingSheet: detailSheet
            })
        }
        Binding {
            target: detailContent.item
            when: detailContent.item !== null
            property: "kind"
            value: root.presentedMetricKind
        }
        Binding {
            target: detailContent.item
            when: detailContent.item !== null
            property: "snapshot"
            value: root.presenter.shownSnapshot
        }
        Binding {
            target: detailContent.item
            when: detailContent.item !== null
            property: "isPartner"
            value: root.presenter.isPartnerFocused
        }
        Connections {
            target: detailContent.item
            ignoreUnknownSignals: true
            function onDoneRequested() { detailSheet.dismiss() }
        }
    }
}
