import QtQuick
import Duovella

// The screens' one-line text field on a rounded fill: typed text, the desktop's input method, paste
// and the return key all work as in any desktop field. The placeholder shows while nothing is typed
// or composed. Screens set its size and weight (the text is set in the rounded face of that
// weight), padding, corner radius (the corners are continuous) and selection colour.
ContinuousRectangle {
    id: field
    property alias text: input.text
    property alias font: input.font
    // A Font weight; the typed text and the placeholder take the rounded face of it.
    property int weight: Font.Normal
    property alias horizontalAlignment: input.horizontalAlignment
    property alias inputMethodHints: input.inputMethodHints
    property alias selectionColor: input.selectionColor
    property string placeholderText
    property real padding: 12
    // Tall enough for the placeholder's line also while text shows, so that typing text in another
    // script than the placeholder's does not change the height.
    property bool reservesPlaceholderHeight: false
    readonly property alias input: input
    // The text as shown, with what is still being composed.
    readonly property alias displayText: input.displayText
    readonly property bool editing: input.activeFocus
    // The return key.
    signal accepted()

    function clearFocus(): void {
        input.focus = false
    }

    implicitWidth: 120
    implicitHeight: (reservesPlaceholderHeight ? Math.max(input.implicitHeight, placeholder.implicitHeight)
                                               : input.implicitHeight) + 2 * padding
    color: Theme.inputFieldFill

    TextInput {
        id: input
        objectName: field.objectName.length > 0 ? field.objectName + "Input" : ""
        anchors.fill: parent
        anchors.margins: field.padding
        verticalAlignment: TextInput.AlignVCenter
        color: Theme.inkPrimary
        selectionColor: Theme.withOpacity(Theme.inkMuted, 0.35)
        selectedTextColor: Theme.inkPrimary
        selectByMouse: true
        clip: true
        font.weight: field.weight
        font.family: TextStyles.family(field.weight)
        onAccepted: field.accepted()
    }
    RoundedText {
        id: placeholder
        objectName: field.objectName.length > 0 ? field.objectName + "Placeholder" : ""
        anchors.fill: input
        visible: input.text.length === 0 && input.preeditText.length === 0
        text: field.placeholderText
        font.pixelSize: input.font.pixelSize
        weight: field.weight
        color: Theme.inkMuted
        horizontalAlignment: input.horizontalAlignment
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
