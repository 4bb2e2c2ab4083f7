import QtQuick
import QtQuick.Layouts
import Duovella

// The root screen (its switch between setup, gate and dashboard comes with the dashboard screens);
// for now the visual kit: the aurora, a glass card and the user's mascot.
Item {
    id: root
    readonly property var viewModel: App.viewModel
    readonly property string myStyle: App.styleOf(viewModel.mySnapshot.avatarEmoji)

    HealingAuroraBackground {
        anchors.fill: parent
        avatarStyle: root.myStyle
    }
    GlassCard {
        objectName: "kitCard"
        anchors.centerIn: parent
        width: parent.width - 36
        cornerRadius: 30
        padding: 16
        tintColor: App.primaryTint(root.myStyle)
        ColumnLayout {
            spacing: 10
            MascotCharacterView {
                objectName: "kitMascot"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 16
                Layout.bottomMargin: 12
                style: root.myStyle
                mood: App.moodOf(root.viewModel.mySnapshot.stressScore)
                size: 94
            }
            RoundedText {
                Layout.alignment: Qt.AlignHCenter
                text: "Tevi"
                font.pixelSize: 25
                font.weight: Font.ExtraBold
            }
        }
    }
}
