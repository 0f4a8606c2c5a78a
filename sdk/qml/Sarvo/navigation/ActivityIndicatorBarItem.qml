import QtQuick
import "../styles"
import "../controls"

// A turning busy indicator for a navigation bar slot or row; it is not clickable. Bound to a
// loading flag through `visible`, it takes no room and stops turning while hidden.
NavigationBarItem {
    id: indicatorItem

    property alias animating: indicator.animating
    property alias iconType: indicator.iconType
    property alias iconFont: indicator.iconFont
    property real iconSize: dp(Theme.navigationBar.defaultIconSize)
    readonly property alias activityIndicator: indicator

    showItem: showItemAlways
    contentWidth: iconSize
    clip: true

    AppActivityIndicator {
        id: indicator

        anchors.centerIn: parent
        width: 2 * indicatorItem.iconSize
        height: 2 * indicatorItem.iconSize
        color: indicatorItem.itemColor
    }
}
