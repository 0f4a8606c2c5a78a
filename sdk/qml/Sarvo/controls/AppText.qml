import QtQuick
import "../styles"

// A text in the theme's normal font and text colour, sized in scale-independent pixels.
Text {
    // Ignored once a user sets font.pixelSize directly.
    property int fontSize: 16

    font.family: Theme.normalFont.name // qmllint disable type
    font.pixelSize: sp(fontSize)
    color: Theme.textColor
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WordWrap
}
