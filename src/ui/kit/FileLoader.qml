import QtQuick

// A Loader that builds the QML file `url` each time it becomes active, starting it with what
// `initialProperties` hold at that moment, and forgets it while inactive: a screen or sheet built
// this way loads its types only when first shown, and every build starts from current values.
Loader {
    required property url url
    // The built item's initial (and required) properties, a JavaScript object as Loader takes it.
    property var initialProperties: ({})

    function build(): void {
        if (active)
            setSource(url, initialProperties)
        else
            source = ""
    }
    onActiveChanged: build()
    Component.onCompleted: build()
}
