import QtQuick
import Duovella

// Plays a SpringKeyframes track once from its start: runs its time from 0 until it rests.
NumberAnimation {
    required property SpringKeyframes track

    target: track
    property: "time"
    from: 0
    to: track.duration
    duration: Math.ceil(track.duration * 1000)
}
