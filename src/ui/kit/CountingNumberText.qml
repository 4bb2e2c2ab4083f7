pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// A number shown as text that rolls to a new value: when `text` changes, each changed place slides
// its old character up out of view and the new one in from below (counting up, whichever way the
// number went), along a spring; unchanged places stay. At rest it is one plain text like
// RoundedText, in its font, weight and colour; with reduce motion on a new value shows at once.
Item {
    id: counter

    property string text
    property color color: Theme.inkPrimary
    property alias font: rest.font
    // As RoundedText takes it: the text is set in the rounded face of this weight.
    property alias weight: rest.weight
    // The spring of a new partner snapshot arriving; a screen may pass the spring of its own change.
    property real response: 0.28
    property real dampingFraction: 0.85
    readonly property bool rolling: roll.running

    // The roll's state: its progress along the spring and the places of the current change.
    property real progress: 1
    property var places: []
    QtObject {
        id: shown
        property string text
        property bool ready: false
        readonly property bool reduceMotion: Motion.reduceMotion
        onReduceMotionChanged: if (reduceMotion && roll.running) roll.complete()
    }

    implicitWidth: rolling ? row.implicitWidth : rest.implicitWidth
    implicitHeight: rest.implicitHeight
    baselineOffset: rest.baselineOffset

    Component.onCompleted: {
        shown.text = text
        shown.ready = true
    }
    onTextChanged: {
        if (!shown.ready || shown.text === text)
            return
        roll.stop()
        if (Motion.reduceMotion) {
            shown.text = text
            places = []
            progress = 1
            return
        }
        places = NumberRoll.placesOf(shown.text, text)
        shown.text = text
        roll.restart()
    }

    RoundedText {
        id: rest
        objectName: "countingText"
        text: counter.text
        color: counter.color
        visible: !counter.rolling
    }
    Row {
        id: row
        visible: counter.rolling
        Repeater {
            model: counter.places
            delegate: Item {
                id: place
                objectName: "countingPlace"
                required property numberRollPlace modelData
                readonly property bool rolls: modelData.rolls
                width: rolls ? NumberRoll.width(leaving.implicitWidth, arriving.implicitWidth, counter.progress)
                             : arriving.implicitWidth
                height: rest.height
                clip: rolls

                // Plain texts in the resting text's font, so the roll draws the same glyphs.
                Text {
                    id: leaving
                    objectName: "countingLeaving"
                    textFormat: Text.PlainText
                    text: place.modelData.from
                    font: rest.font
                    color: counter.color
                    visible: place.rolls
                    y: NumberRoll.leavingOffset(counter.progress) * place.height
                    opacity: NumberRoll.leavingOpacity(counter.progress)
                }
                Text {
                    id: arriving
                    objectName: "countingArriving"
                    textFormat: Text.PlainText
                    text: place.modelData.to
                    font: rest.font
                    color: counter.color
                    y: place.rolls ? NumberRoll.arrivingOffset(counter.progress) * place.height : 0
                    opacity: place.rolls ? NumberRoll.arrivingOpacity(counter.progress) : 1
                }
            }
        }
    }
    SpringNumberAnimation {
        id: roll
        target: counter
        property: "progress"
        from: 0
        to: 1
        response: counter.response
        dampingFraction: counter.dampingFraction
    }
}
