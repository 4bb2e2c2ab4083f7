import QtQuick
import Duovella

// The translucent glass container: gradient body with its soft shadow, one content item inset by
// `padding`, and a light rim inside the outline. As large as its content plus the padding; the
// content takes the card's size less the padding. The colours follow the tint and the scheme.
Item {
    id: card
    required property real cornerRadius
    required property real padding
    required property color tintColor
    // The one item the card holds.
    default property Item contentItem

    // Qt's own item properties are not final, so Qt 6.4 compiles no read of them through a typed
    // property: these two bindings run interpreted.
    implicitWidth: (contentItem ? contentItem.implicitWidth : 0) + 2 * padding // qmllint disable compiler
    implicitHeight: (contentItem ? contentItem.implicitHeight : 0) + 2 * padding // qmllint disable compiler
    onContentItemChanged: if (contentItem) contentItem.parent = holder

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
        x: card.padding
        y: card.padding
        width: Math.max(0, card.width - 2 * card.padding)
        height: Math.max(0, card.height - 2 * card.padding)
        Binding { target: card.contentItem; property: "width"; value: holder.width; when: card.contentItem !== null }
        Binding { target: card.contentItem; property: "height"; value: holder.height; when: card.contentItem !== null }
    }
    GlassCardPainter {
        objectName: "glassRim"
        anchors.fill: parent
        rim: true
        cornerRadius: card.cornerRadius
        dark: Theme.dark
    }
}
