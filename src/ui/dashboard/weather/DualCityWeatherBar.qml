import QtQuick
import Duovella

// The two-city weather line of the mascot stage: the own and the partner's city side by side, a
// two-way arrow between them, and one comparison sentence below. While location access is refused
// the whole bar opens the location settings; otherwise it takes no taps.
Item {
    id: bar
    // The cities' cityWeatherSnapshot values, or undefined while there is none (as the snapshots
    // hand them over).
    property var myWeather
    property string partnerName
    property var partnerWeather
    // A LocationAuthorizationStatus value.
    property int authStatus
    property color themeTint: Theme.inkPrimary

    readonly property weatherBarContent content: WeatherBarPresentation.content(myWeather, partnerName, partnerWeather, authStatus)

    implicitHeight: column.implicitHeight + 18
    implicitWidth: 300

    ContinuousRectangle {
        objectName: "weatherBarCard"
        anchors.fill: parent
        radius: 16
        color: Theme.cardSecondaryFill
        // A 1-point border inside the shape.
        borderWidth: 1
        borderColor: Theme.withOpacity(bar.themeTint, 0.18)
    }

    Column {
        id: column
        x: 12
        y: 9
        width: bar.width - 24
        spacing: 5

        // The two chips share the row equally around the arrow, centred on a whole point.
        Item {
            width: parent.width
            height: Math.max(myChip.implicitHeight, arrow.implicitHeight, partnerChip.implicitHeight)
            CityChip {
                id: myChip
                objectName: "myCityChip"
                width: (parent.width - arrow.width - 16) / 2
                height: parent.height
                hasWeather: bar.content.myHasWeather
                emoji: bar.content.myEmoji
                text: bar.content.myText
                highlighted: bar.content.myHighlighted
                alignLeading: true
                themeTint: bar.themeTint
            }
            SymbolIcon {
                id: arrow
                objectName: "weatherArrow"
                anchors.centerIn: parent
                name: "arrow.left.arrow.right"
                font.pixelSize: 10
                font.weight: Font.Bold
                color: Theme.withOpacity(bar.themeTint, 0.85)
            }
            CityChip {
                id: partnerChip
                objectName: "partnerCityChip"
                x: parent.width - width
                width: myChip.width
                height: parent.height
                hasWeather: bar.content.partnerHasWeather
                emoji: bar.content.partnerEmoji
                text: bar.content.partnerText
                alignLeading: false
                themeTint: bar.themeTint
            }
        }
        RoundedText {
            objectName: "weatherComparison"
            width: parent.width
            // The sentence names the partner and the cities: it stays inside its line.
            clip: true
            text: bar.content.comparison
            font.pixelSize: 11
            weight: Font.DemiBold
            color: Theme.inkSecondary
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            elide: Text.ElideRight
        }
    }

    MouseArea {
        objectName: "weatherSettingsButton"
        anchors.fill: parent
        enabled: bar.content.refused
        onClicked: WeatherBarPresentation.openLocationSettings(bar.authStatus)
    }
}
