import QtQuick
import "../styles"

// One glyph of the theme's icon font, kept centred when the item is made larger than it.
Item {
    id: appIcon

    property string iconType: ""
    property alias size: glyph.font.pixelSize
    property alias color: glyph.color
    readonly property alias textItem: glyph

    implicitWidth: glyph.implicitWidth
    implicitHeight: glyph.implicitHeight

    Text {
        id: glyph

        font.family: Theme.iconFont.name // qmllint disable type
        font.pixelSize: dp(Theme.defaultIconSize)
        color: Theme.textColor
        // Before the theme is initialised the icon font is not loaded yet; drawing the
        // code point in a text font would show a stray character.
        text: Theme.isInitialized ? appIcon.iconType : ""
        x: parent ? (parent.width - width) * 0.5 : 0
        y: parent ? (parent.height - height) * 0.5 : 0
    }
}
