import QtQuick
import QtQuick.Layouts
import Duovella

// The paired dashboard's top bar: the app's name with its green dot, and the settings button.
RowLayout {
    id: bar
    objectName: "dashboardTopBar"
    required property color dotColor
    required property color strokeColor
    signal settingsRequested()

    spacing: 0

    Row {
        Layout.alignment: Qt.AlignVCenter
        spacing: 7
        RoundedText {
            objectName: "appTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: "Tevi"
            color: Theme.inkPrimary
            font.pixelSize: 25
            weight: Font.ExtraBold
        }
        Rectangle {
            objectName: "statusDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: bar.dotColor
        }
    }

    Item { Layout.fillWidth: true }

    ContinuousRectangle {
        id: settingsButton
        objectName: "settingsButton"
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: settingsLabel.implicitWidth + 28
        implicitHeight: settingsLabel.implicitHeight + 16
        radius: height / 2
        color: Theme.cardFill
        // A 1-point stroke inside the capsule.
        borderWidth: 1
        borderColor: bar.strokeColor
        opacity: settingsArea.pressed ? 0.6 : 1

        Row {
            id: settingsLabel
            anchors.centerIn: parent
            spacing: 5
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "gearshape.fill"
                color: Theme.inkSecondary
                font.pixelSize: TextStyles.caption
                font.weight: Font.Bold
            }
            RoundedText {
                objectName: "settingsText"
                anchors.verticalCenter: parent.verticalCenter
                text: "设置"
                color: Theme.inkPrimary
                font.pixelSize: TextStyles.caption
                weight: Font.Bold
            }
        }
        MouseArea {
            id: settingsArea
            anchors.fill: parent
            onClicked: bar.settingsRequested()
        }
    }
}
