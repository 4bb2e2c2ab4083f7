import QtQuick
import Duovella

// The metric detail sheet's content: a small navigation bar with "完成", then a scrolling column of
// the header card and the kind's section. `fittedSheetHeight` is the height the presenting sheet
// takes: the kind's first height, then whatever the measured content asks for. `contentScroll`
// pulled down past its top drags the presenting sheet.
Item {
    id: sheet
    // A MetricKind value: stress, sleep or activity.
    property int kind: MetricKind.Stress
    required property vitalSnapshot snapshot
    property bool isPartner: false
    readonly property alias fittedSheetHeight: fitter.value
    readonly property Flickable contentScroll: scroller
    // The sheet that presents the content, if any: it takes `fittedSheetHeight` and follows
    // `contentScroll`.
    property BottomSheet presentingSheet: null
    signal doneRequested()

    Binding {
        target: sheet.presentingSheet
        when: sheet.presentingSheet !== null
        property: "sheetHeight"
        value: sheet.fittedSheetHeight
    }
    Binding {
        target: sheet.presentingSheet
        when: sheet.presentingSheet !== null
        property: "contentScroll"
        value: sheet.contentScroll
    }

    readonly property metricDetailHeader header: MetricDetailPresentation.header(kind, snapshot, isPartner)
    readonly property color accent: header.accent
    // The padded scroll content's height.
    readonly property real contentHeight: content.implicitHeight + 10 + 26

    QtObject {
        id: fitter
        property real value: MetricDetailPresentation.initialSheetHeight(sheet.kind)
    }
    function refit() {
        fitter.value = MetricDetailPresentation.fitHeight(contentHeight, fitter.value)
    }
    onKindChanged: {
        fitter.value = MetricDetailPresentation.initialSheetHeight(kind)
        refit()
    }
    onContentHeightChanged: refit()
    Component.onCompleted: refit()

    Rectangle {
        anchors.fill: parent
        color: Theme.canvasBase
    }

    Item {
        id: navigationBar
        objectName: "detailNavigationBar"
        width: parent.width
        height: 44
        RoundedText {
            objectName: "detailTitle"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, navigationBar.width - 2 * (doneButton.width + 16))
            text: MetricDetailPresentation.navigationTitle(sheet.kind)
            font.pixelSize: TextStyles.headline
            weight: Font.DemiBold
            color: Theme.inkPrimary
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            id: doneButton
            objectName: "detailDoneButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: doneText.implicitWidth + 8
            height: 44
            RoundedText {
                id: doneText
                anchors.centerIn: parent
                text: "完成"
                font.pixelSize: TextStyles.subheadline
                weight: Font.Bold
                color: sheet.accent
                opacity: doneTouch.pressed ? 0.5 : 1
            }
            MouseArea {
                id: doneTouch
                anchors.fill: parent
                onClicked: sheet.doneRequested()
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "detailScroll"
        anchors.top: navigationBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: sheet.contentHeight
        // Bounces only when there is something to scroll; content that fits still follows a drag
        // past its top, so that the drag can pull the sheet down.
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.DragOverBounds

        Column {
            id: content
            objectName: "detailContent"
            x: 18
            y: 10
            width: scroller.width - 36
            spacing: 14

            MetricDetailHeaderCard {
                width: parent.width
                header: sheet.header
            }
            MetricStressSection {
                visible: sheet.kind === MetricKind.Stress
                width: parent.width
                snapshot: sheet.snapshot
                accent: sheet.accent
            }
            MetricSleepSection {
                visible: sheet.kind === MetricKind.Sleep
                width: parent.width
                snapshot: sheet.snapshot
                accent: sheet.accent
            }
            MetricActivitySection {
                visible: sheet.kind === MetricKind.Activity
                width: parent.width
                snapshot: sheet.snapshot
            }
        }
    }
}
