import QtQuick
import Duovella

// A modal sheet of the one window: it slides up from the bottom edge over the screen beneath, takes
// every touch while shown, and is dismissed by a swipe down on its top strip or on its content
// pulled past the top of `contentScroll`, by Escape or by a tap on the dim area above it.
// Presenters bind `open` to their flag and clear the flag in `onDismissed`. The sheet's surface is `background`, with an optional vertical gradient over it
// from the sheet's top edge to its bottom edge.
Item {
    id: sheet
    anchors.fill: parent
    z: 100
    visible: open || progress > 0

    // Shown while true.
    property bool open: false
    // Height of the panel (its one detent); by default the whole window less a top margin.
    property real sheetHeight: height - 44
    property real cornerRadius: 32
    property color background: Theme.canvasBase
    // The gradient over the background, from the top edge (the drag strip included) to the bottom.
    property color gradientTop: "transparent"
    property color gradientBottom: "transparent"
    property bool showsDragIndicator: true
    default property alias contentData: body.data
    // The content area, below the drag strip.
    readonly property Item contentItem: body
    // The content's scroll: pulled down past its top, it drags the sheet with it.
    property Flickable contentScroll: null

    // 0 = below the window, 1 = at the detent. The panel's place follows the detent at every
    // point of the slide, so a refit while the sheet slides in lands at the new height.
    property real progress: 0
    // How far a swipe has pulled the panel below its place.
    property real dragOffset: 0

    // The user (or the sheet's own content through `dismiss()`) closed the sheet.
    signal dismissed()

    function dismiss() {
        if (!open) return
        dismissed()
    }

    readonly property real openY: Math.max(0, height - sheetHeight)
    // Far enough down to close on release: a quarter of the sheet, at most 120 points.
    readonly property real dismissDistance: Math.min(120, sheetHeight / 4)
    // Ends a swipe that pulled the sheet `dragOffset` below its place: closes or springs back.
    function release() {
        if (dragOffset > dismissDistance) {
            // Slide on from where the finger left the panel.
            progress = height > openY ? Math.max(0, progress - dragOffset / (height - openY)) : 0
            dragOffset = 0
            dismiss()
            if (open) slideTo(1)
        } else {
            settleBack.start()
        }
    }
    // Qt's Flickable properties are not final, so Qt 6.4 compiles no read of them through a typed
    // property: these two handlers run interpreted.
    Connections {
        target: sheet.contentScroll
        enabled: sheet.open
        function onVerticalOvershootChanged() {
            if (sheet.contentScroll.dragging) sheet.dragOffset = Math.max(0, -sheet.contentScroll.verticalOvershoot) // qmllint disable compiler
        }
        function onDraggingChanged() {
            if (!sheet.contentScroll.dragging && sheet.dragOffset > 0) sheet.release() // qmllint disable compiler
        }
    }
    function slideTo(target: real) {
        slide.stop()
        slide.to = target
        slide.start()
    }
    onOpenChanged: {
        slideTo(open ? 1 : 0)
        if (open) panel.forceActiveFocus()
    }

    NumberAnimation { id: slide; target: sheet; property: "progress"; duration: 300; easing.type: Easing.OutCubic }
    NumberAnimation { id: settleBack; target: sheet; property: "dragOffset"; to: 0; duration: 300; easing.type: Easing.OutCubic }

    Rectangle {
        objectName: "sheetScrim"
        anchors.fill: parent
        color: "black"
        opacity: sheet.open ? Theme.scrimOpacity : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
        MouseArea {
            anchors.fill: parent
            enabled: sheet.open
            onClicked: sheet.dismiss()
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Rectangle {
        id: panel
        objectName: "sheetPanel"
        width: parent.width
        height: Math.min(sheet.height, sheet.sheetHeight) + sheet.cornerRadius
        y: sheet.height - sheet.progress * (sheet.height - sheet.openY) + sheet.dragOffset
        radius: sheet.cornerRadius
        color: sheet.background
        focus: sheet.open
        Keys.onEscapePressed: sheet.dismiss()

        Rectangle {
            objectName: "sheetGradient"
            anchors.fill: parent
            radius: sheet.cornerRadius
            visible: sheet.gradientTop.a > 0 || sheet.gradientBottom.a > 0
            gradient: Gradient {
                GradientStop { position: 0; color: sheet.gradientTop }
                // The panel reaches one corner radius below the window; the gradient ends at the window's edge.
                GradientStop { position: Math.min(sheet.height, sheet.sheetHeight) / panel.height; color: sheet.gradientBottom }
            }
        }

        // Swallows touches that land on the panel but on none of its controls.
        MouseArea { anchors.fill: parent }

        Item {
            id: body
            objectName: "sheetBody"
            y: dragArea.height
            width: parent.width
            height: parent.height - sheet.cornerRadius - y
            clip: true
        }

        // The drag indicator and the strip that takes the swipe down.
        MouseArea {
            id: dragArea
            objectName: "sheetDragHandle"
            width: parent.width
            height: 20
            z: 1
            property real pressY: 0
            preventStealing: true
            onPressed: (mouse) => {
                settleBack.stop()
                pressY = mapToItem(sheet, mouse.x, mouse.y).y - sheet.dragOffset
            }
            onPositionChanged: (mouse) => {
                sheet.dragOffset = Math.max(0, mapToItem(sheet, mouse.x, mouse.y).y - pressY)
            }
            onReleased: sheet.release()
            Rectangle {
                visible: sheet.showsDragIndicator
                anchors.horizontalCenter: parent.horizontalCenter
                y: 6
                width: 36
                height: 5
                radius: 2.5
                color: Theme.inkMuted
                opacity: 0.5
            }
        }
    }
}
