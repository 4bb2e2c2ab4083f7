import QtQuick
import Duovella

// The app's one root screen: the first-run setup until it has been completed, then the paired
// dashboard while the partner is connected and the pairing gate otherwise, fading between them.
// It owns the dashboard's screen state (sheets, focus effects, pokes, bursts, the heart pulse),
// which outlives the paired dashboard coming and going.
Item {
    id: root
    objectName: "dashboardView"
    readonly property var viewModel: App.viewModel
    readonly property DashboardPresenter presenter: DashboardPresenter {
        viewModel: root.viewModel
        setupCompleted: App.settings.hasCompletedInitialSetup
    }
    readonly property string screen: presenter.rootScreen
    readonly property bool dashboardShown: screen === "dashboard"

    property bool showSettingsSheet: false
    // "stress", "sleep" or "activity" while its detail sheet is presented; empty otherwise.
    property string activeMetricDetail: ""
    property string presentedMetricKind: "stress"
    onActiveMetricDetailChanged: if (activeMetricDetail !== "") presentedMetricKind = activeMetricDetail

    // The heart pulse: `heartBeat` while it runs, `heartPhase` its position (0 rest, 1 beat).
    property bool heartBeat: false
    property real heartPhase: 0
    readonly property real heartScale: presenter.heartScale(Motion.reduceMotion, Motion.sceneActive, heartPhase)

    property bool isSquishingMe: false
    property bool isSquishingPartner: false
    readonly property DashboardHeartBursts meHeartBursts: DashboardHeartBursts {}
    readonly property DashboardHeartBursts partnerHeartBursts: DashboardHeartBursts {}

    // The weather refresh of the dashboard's current appearance. An object property, so that it
    // reads null once the finished handle has deleted itself.
    property QtObject weatherHandle: null

    function burstsOf(person) {
        return person === presenter.me ? meHeartBursts : partnerHeartBursts
    }
    function setSquishing(person, value) {
        if (person === presenter.me) isSquishingMe = value
        else isSquishingPartner = value
    }

    function handleMascotTap(person) {
        const now = Clock.now()
        viewModel.focusedPerson = person
        if (presenter.registerMascotTap(person, now)) {
            triggerMascotPoke(person)
            return
        }
        Haptics.impact("light", 0.45)
    }

    function triggerMascotPoke(person) {
        viewModel.pokeMascot(person)
        const bursts = burstsOf(person)
        const id = bursts.appendPoke()
        setSquishing(person, true)
        Clock.after(presenter.pokeSquishEnds, function() { root.setSquishing(person, false) }, root)
        Clock.after(presenter.pokeBurstEnds, function() { bursts.removeById(id) }, root)
    }

    function triggerPartnerCatch(action) {
        if (Motion.reduceMotion) return
        const emoji = presenter.catchEmoji(action)
        let id = ""
        Clock.after(presenter.catchStarts, function() {
            Haptics.impact("light", 0.5)
            id = root.partnerHeartBursts.replaceWithCatch(emoji)
            root.isSquishingPartner = true
        }, root)
        Clock.after(presenter.catchSquishEnds, function() { root.isSquishingPartner = false }, root)
        Clock.after(presenter.catchBurstEnds, function() { root.partnerHeartBursts.removeById(id) }, root)
    }

    // A care gesture from the dock: send it, then play the catch on the partner's mascot.
    function sendCare(action) {
        App.actions.sendQuickCare(action)
        triggerPartnerCatch(action)
    }

    function syncHeartBeatAnimation() {
        if (Motion.motionAllowed) {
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
        if (weatherHandle) weatherHandle.cancel()
        weatherHandle = null
        // The sheets belong to the dashboard: they close with it and stay closed when it returns.
        showSettingsSheet = false
        activeMetricDetail = ""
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
        NumberAnimation { target: root; property: "heartPhase"; from: 0; to: 1; duration: 1100; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
        NumberAnimation { target: root; property: "heartPhase"; from: 1; to: 0; duration: 1100; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }

    // One of the three screens, faded in and out; built while it is on screen.
    component ScreenLayer: Item {
        id: layer
        property bool current: false
        property Component screen
        readonly property Item item: loader.item
        anchors.fill: parent
        opacity: current ? 1 : 0
        visible: opacity > 0
        enabled: current
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
        Loader {
            id: loader
            anchors.fill: parent
            active: layer.visible
            sourceComponent: layer.screen
        }
    }

    ScreenLayer {
        objectName: "setupLayer"
        current: root.screen === "setup"
        screen: Component {
            InitialSetupView {
                viewModel: root.viewModel
                onSetupCompleted: App.settings.hasCompletedInitialSetup = true
            }
        }
    }
    ScreenLayer {
        objectName: "gateLayer"
        current: root.screen === "gate"
        screen: Component {
            PairingGateView { viewModel: root.viewModel }
        }
    }
    ScreenLayer {
        objectName: "dashboardLayer"
        current: root.dashboardShown
        screen: Component {
            PairedDashboard { host: root }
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
        open: root.activeMetricDetail !== "" && root.dashboardShown && detailLoader.status === Loader.Ready
        sheetHeight: detailLoader.item ? detailLoader.item.fittedSheetHeight : height
        onDismissed: root.activeMetricDetail = ""
        Loader {
            id: detailLoader
            anchors.fill: parent
            active: root.activeMetricDetail !== "" || detailSheet.visible
            sourceComponent: Component {
                MetricDetailSheet {
                    kind: root.presentedMetricKind
                    snapshot: root.presenter.shownSnapshot
                    isPartner: root.presenter.isPartnerFocused
                    onDoneRequested: detailSheet.dismiss()
                }
            }
        }
    }
}
