import QtQuick
import "../styles"
import "../controls"

// A clickable icon glyph for a navigation bar slot or row.
ButtonBarItem {
    id: iconItem

    property alias iconType: icon.iconType
    property alias iconSize: icon.size
    property color color: itemColor
    readonly property alias textItem: icon.textItem

    contentWidth: icon.width
    width: contentWidth + 2 * padding

    AppIcon {
        id: icon

        anchors.centerIn: parent
        size: dp(Theme.navigationBar.defaultIconSize)
        textItem.font.family: Theme.iconFont.name // qmllint disable type
        color: iconItem.mouseArea.pressed && !Theme.isAndroid ? Qt.darker(iconItem.color, 1.2)
                                                               : iconItem.color
    }
}
