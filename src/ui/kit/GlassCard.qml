import QtQuick
import Duovella

// The translucent glass container: gradient body with its soft shadow, the content inset by
// `padding`, and a light rim inside the outline. As large as its content plus the padding; the
// colours follow the tint and the colour scheme as they change.
Item {
    id: card
    required property real cornerRadius
    required property real padding
    required property color tintColor
    default property alias contentData: holder.data
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null

    implicitWidth: (contentItem ? contentItem.implicitWidth : 0) + 2 * padding
    implicitHeight: (contentItem ? contentItem.implicitHeight : 0) + 2 * padding

    SoftShadow {
        objectName: "glassShadow"
        x: -blur
        y: body.shadowOffsetY - blur
        width: card.width + 2 * blur
        height: card.height + 2 * blur
        radius: card.cornerRadius
        blur: body.shadowRadius
        color: body.shadowColor
    }
    GlassCardPainter {
        id: body
        objectName: "glassBody"
        anchors.fill: parent
        cornerRadius: card.cornerRadius
        tintColor: card.tintColor
        dark: Theme.dark
    }
    Item {
        id: holder
        objectName: "glassContent"
        anchors.fill: parent
        anchors.margins: card.padding
        // The content takes the card's width and height, less the padding.
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].anchors.fill = holder
        }
    }
    GlassCardPainter {
        objectName: "glassRim"
        anchors.fill: parent
        rim: true
        cornerRadius: card.cornerRadius
        tintColor: card.tintColor
        dark: Theme.dark
    }
}
