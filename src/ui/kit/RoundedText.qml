import QtQuick
import Duovella

// Every text of the screens: plain text (never markup) in a theme ink, set in the rounded face of
// `weight` (Font.Normal, Font.Medium, Font.DemiBold, Font.Bold, Font.ExtraBold for "heavy"); the
// glyphs that face lacks come from the app's fallback chain.
Text {
    property int weight: Font.Normal

    textFormat: Text.PlainText
    color: Theme.inkPrimary
    font.weight: weight
    font.family: TextStyles.family(weight)
}
