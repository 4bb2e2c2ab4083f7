import QtQuick
import Duovella

// The three emoji that rise from a care button and fade (ease-out, 0.68 s): each grows from 0.45 to
// 1.12 on its way from 4 points above the view's origin to its end offset. Takes no touches.
Item {
    id: particles
    property var symbols: []
    property var offsetsX: []
    property var heights: []
    // 0 at the start, 1 fully risen; runs once from the moment the burst appears.
    property real rise: 0

    NumberAnimation on rise { from: 0; to: 1; duration: 680; easing.type: Easing.OutQuad }

    Repeater {
        model: Math.min(particles.symbols.length, particles.offsetsX.length, particles.heights.length, 3)
        RoundedText {
            required property int index
            objectName: "careParticle"
            // Centred on the view's origin, then moved.
            x: -width / 2 + particles.offsetsX[index] * particles.rise
            y: -height / 2 - 4 - (particles.heights[index] - 4) * particles.rise
            text: particles.symbols[index]
            font.pixelSize: CareDockPresentation.particleFontSize(index)
            scale: 0.45 + (1.12 - 0.45) * particles.rise
            opacity: 1 - particles.rise
        }
    }
}
