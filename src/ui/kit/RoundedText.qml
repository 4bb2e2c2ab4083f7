import QtQuick
import Duovella

// Every text of the screens: the app's rounded font chain, a theme ink, and never markup.
Text {
    textFormat: Text.PlainText
    color: Theme.inkPrimary
}
