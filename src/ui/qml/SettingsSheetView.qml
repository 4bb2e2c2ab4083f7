import QtQuick
import Duovella

// The settings sheet's content (placeholder until it is built). Its host puts it in a BottomSheet,
// binds `shown` to the sheet being open (a change to true is an appearance, to false a
// disappearance) and closes the sheet on `dismissRequested`.
Item {
    id: settings
    required property var viewModel
    property bool shown: false
    signal dismissRequested()

    RoundedText { anchors.centerIn: parent; text: "个人设置" }
}
