pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// The three emoji of a care gesture that rise from its button and fade (ease-out, 0.68 s): each
// grows from 0.45 to 1.12 on its way from 4 points above the view's origin to its end offset.
// Takes no touches.
Item {
    id: particles
    // A CareAction value: its particle symbols rise.
    required property int action
    required property list<real> offsetsX
    required property list<real> heights
    // 0 at the start, 1 fully risen; runs once from the moment the burst appears.
    property real rise: 0

    EaseOutAnimation { target: particles; property: "rise"; from: 0; to: 1; duration: 680; running: true }

    Repeater {
        model: CareDockPresentation.particleSymbols(particles.action)
        RoundedText {
            required property string modelData
            required property int index
            objectName: "careParticle"
            // Centred on the view's origin, then moved.
            x: -width / 2 + particles.offsetsX[index] * particles.rise
            y: -height / 2 - 4 - (particles.heights[index] - 4) * particles.rise
            text: modelData
            font.pixelSize: CareDockPresentation.particleFontSize(index)
            scale: 0.45 + (1.12 - 0.45) * particles.rise
            opacity: 1 - particles.rise
        }
    }
}
