import QtQuick
import "../styles"

// What a navigation bar shows in its left and right slots and what a bar row holds: it fits
// its width to its content plus a padding and fills the slot's height.
Item {
    id: barItem

    objectName: "_NavigationBarItem"

    property real contentWidth: 0
    property real padding: dp(Theme.navigationBar.defaultBarItemPadding)
    property string title: "<no title>"
    property int showItem: Theme.isIos ? showItemAlways : showItemIfRoom
    readonly property int showItemNever: 0
    readonly property int showItemIfRoom: 1
    readonly property int showItemAlways: 2
    property var parentNavBarRow: null
    property int orderNr: 0
    property color itemColor: Theme.navigationBar.itemColor

    width: contentWidth + 2 * padding
    height: parent ? parent.height : 0

    onShowItemChanged: {
        if (parentNavBarRow && typeof parentNavBarRow.hideNavigationBarItems === "function")
            parentNavBarRow.hideNavigationBarItems()
    }
}
