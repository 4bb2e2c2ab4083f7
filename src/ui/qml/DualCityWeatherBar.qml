import QtQuick
import Duovella

// The two-city weather bar (placeholder until it is built).
Item {
    id: bar
    property var myWeather
    property string partnerName
    property var partnerWeather
    property int authStatus
    property color themeTint
    implicitHeight: 52
}
