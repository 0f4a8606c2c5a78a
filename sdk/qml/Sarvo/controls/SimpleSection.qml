import QtQuick
import "../styles"
import "../styles/listview"

// The standard section header of list views: the section's value on a background, with an
// optional bottom divider and, when enabled, a pressed highlight and `selected`.
Item {
    id: cell

    // The view supplies `section` in the header's context.
    readonly property string _sectionValue: typeof section !== "undefined" && section !== null
                                            ? section : ""

    property string title: _sectionValue
    property StyleSimpleSection style: StyleSimpleSection {}
    readonly property alias textItem: textLabel

    signal selected(string section)

    width: parent ? parent.width : 0
    height: visible || !parent || !parent.visible ? dp(style.totalHeight) : 0
    enabled: style.enabled

    Rectangle {
        id: topDivider

        y: -cell.style.dividerHeight
        width: parent.width
        height: px(cell.style.dividerHeight)
        color: cell.style.dividerColor
        visible: false
    }

    Rectangle {
        id: background

        width: parent.width
        height: cell.height + (topDivider.visible ? 0 : topDivider.height)
        color: cell.style.backgroundColor

        // A layer of its own, so that the background colour itself never animates.
        Rectangle {
            anchors.fill: parent
            color: cell.style.selectedBackgroundColor
            opacity: cellArea.pressed ? 1 : 0
            visible: opacity > 0

            Behavior on opacity {
                NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
            }
        }
    }

    Text {
        id: textLabel

        x: dp(cell.style.indent)
        width: cell.width - 2 * x
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: dp(cell.style.textBottomMargin)
        text: cell.title
        visible: text !== ""
        maximumLineCount: 1
        elide: Text.ElideRight
        color: cell.style.textColor
        font.bold: cell.style.fontBold
        font.family: cell.style.fontBold ? Theme.boldFont.name : Theme.normalFont.name // qmllint disable type
        font.pixelSize: sp(cell.style.fontSize)
        font.capitalization: cell.style.fontCapitalization
        horizontalAlignment: cell.style.textHorizontalAlignment
        verticalAlignment: cell.style.textVerticalAlignment
    }

    Rectangle {
        id: divider

        anchors.bottom: parent.bottom
        width: parent.width
        height: px(cell.style.dividerHeight)
        color: cell.style.dividerColor
        visible: cell.style.showDividers
    }

    MouseArea {
        id: cellArea

        anchors.fill: parent
        enabled: cell.enabled
        onClicked: cell.selected(cell._sectionValue)
    }
}
