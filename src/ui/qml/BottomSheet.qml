import QtQuick
import Duovella

// A modal sheet of the one window: it slides up from the bottom edge over the screen beneath, takes
// every touch while shown, and is dismissed by a swipe down on it, by Escape or by a tap on the dim
// area above it. Presenters bind `open` to their flag and clear the flag in `onDismissed`.
Item {
    id: sheet
    anchors.fill: parent
    z: 100
    visible: open || slide.running || panel.y < sheet.height

    // Shown while true.
    property bool open: false
    // Height of the panel (its one detent); by default the whole window less a top margin.
    property real sheetHeight: height - 44
    property real cornerRadius: 32
    property color background: App.canvasBase
    property bool showsDragIndicator: true
    default property alias contentData: body.data
    // The content area, below the drag indicator.
    readonly property Item contentItem: body

    // The user (or the sheet's own content through `dismiss()`) closed the sheet.
    signal dismissed()

    function dismiss() {
        if (!open) return
        dismissed()
    }

    readonly property real openY: Math.max(0, height - sheetHeight)
    onOpenChanged: {
        slide.stop()
        slide.to = open ? openY : height
        slide.start()
        if (open) panel.forceActiveFocus()
    }
    onOpenYChanged: if (open && !slide.running && !dragArea.drag.active) panel.y = openY

    Rectangle {
        objectName: "sheetScrim"
        anchors.fill: parent
        color: "black"
        opacity: sheet.open ? (App.dark ? 0.45 : 0.25) : 0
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
        y: sheet.height
        radius: sheet.cornerRadius
        color: sheet.background
        focus: sheet.open
        Keys.onEscapePressed: sheet.dismiss()

        NumberAnimation { id: slide; target: panel; property: "y"; duration: 300; easing.type: Easing.OutCubic }

        // Swallows touches that land on the panel but on none of its controls.
        MouseArea { anchors.fill: parent }

        Item {
            id: body
            objectName: "sheetBody"
            x: 0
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
            drag.target: panel
            drag.axis: Drag.YAxis
            drag.minimumY: sheet.openY
            drag.maximumY: sheet.height
            onReleased: {
                if (panel.y - sheet.openY > Math.min(120, sheet.sheetHeight / 4)) {
                    sheet.dismiss()
                } else {
                    slide.stop()
                    slide.to = sheet.openY
                    slide.start()
                }
            }
            Rectangle {
                visible: sheet.showsDragIndicator
                anchors.horizontalCenter: parent.horizontalCenter
                y: 6
                width: 36
                height: 5
                radius: 2.5
                color: App.inkMuted
                opacity: 0.5
            }
        }
    }
}
