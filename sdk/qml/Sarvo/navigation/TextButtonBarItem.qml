import QtQuick
import "../styles"
import "../controls"

// A clickable text for a navigation bar slot or row; disabled, it is a plain text label.
ButtonBarItem {
    id: textItemRoot

    property alias text: label.text
    readonly property alias textItem: label
    property alias color: label.color

    contentWidth: label.implicitWidth
    width: contentWidth + 2 * padding

    mouseArea.circularBackground: false
    mouseArea.radius: 0

    AppText {
        id: label

        anchors.centerIn: parent
        width: implicitWidth
        wrapMode: Text.NoWrap
        font.pixelSize: sp(Theme.navigationBar.titleTextSize)
        color: !textItemRoot.enabled ? Theme.navigationBar.titleColor
             : textItemRoot.mouseArea.pressed && !Theme.isAndroid
               ? Qt.darker(textItemRoot.itemColor, 1.2) : textItemRoot.itemColor
    }
}
