import QtQuick
import Qt5Compat.GraphicalEffects
import "../styles"
import "../controls"

// Several bar items in one slot of a navigation bar. From each item's `showItem` and the
// width the slot offers it decides which items stand in the bar; the others are offered in
// an overflow menu at the window's top-right corner.
NavigationBarItem {
    id: row

    objectName: "_NavigationBarRow"

    default property alias children: itemRow.children
    property real availableWidth: parent && parent.availableWidth ? parent.availableWidth : 0 // qmllint disable type
    property bool showMoreButton: !Theme.isIos
    property var hiddenItems: []
    property var allItems: []
    property int itemCount: 0
    property var hiddenModel

    readonly property var _application: typeof getApplication === "function" ? getApplication()
                                                                              : null

    function addItem(component, properties) {
        var item = component.createObject(invisibleItems, properties ? properties : {})
        if (!item)
            return
        if (item.orderNr !== undefined)
            item.orderNr = itemCount++
        if (item.parentNavBarRow !== undefined)
            item.parentNavBarRow = row
        hideNavigationBarItems()
    }

    function hideNavigationBarItems() {
        applyTimer.stop()
        if (!visible && width > 0)
            return
        hiddenItems = []
        var items = []
        var i
        for (i = 0; i < itemRow.children.length; ++i)
            items.push(itemRow.children[i]) // qmllint disable type
        for (i = 0; i < invisibleItems.children.length; ++i)
            items.push(invisibleItems.children[i])
        items.sort(function (a, b) {
            if (a.orderNr === undefined || b.orderNr === undefined)
                return 0
            return a.orderNr - b.orderNr
        })
        allItems = items

        var hidden = []
        var expected = 2 * padding
        for (i = 0; i < items.length; ++i) {
            var mode = items[i].showItem
            if (mode === 0)
                hidden.push(items[i])
            else if (mode !== 1)
                expected += items[i].width
        }
        if (hidden.length > 0 && showMoreButton)
            expected += moreButton.width
        var earlier = null
        for (i = 0; i < items.length; ++i) {
            var item = items[i]
            if (item.showItem !== 1)
                continue
            if (expected + item.width > availableWidth) {
                if (hidden.length === 0 && showMoreButton) {
                    expected += moreButton.width
                    if (expected > availableWidth && earlier) {
                        hidden.push(earlier)
                        expected -= earlier.width
                    }
                }
                hidden.push(item)
            } else {
                expected += item.width
            }
            earlier = item
        }
        hiddenItems = hidden
        applyTimer.start()
    }

    function _apply() {
        var model = []
        contentRow.visible = true
        var i
        for (i = 0; i < allItems.length; ++i)
            allItems[i].parent = itemRow
        var hidden = hiddenItems.slice()
        hidden.sort(function (a, b) {
            if (a.orderNr === undefined || b.orderNr === undefined)
                return 0
            return a.orderNr - b.orderNr
        })
        var needed = false
        for (i = 0; i < hidden.length; ++i) {
            hidden[i].parent = invisibleItems
            model.push({ itemRef: hidden[i] })
            if (hidden[i].visible)
                needed = true
        }
        hiddenModel = model
        moreButton.visible = needed && showMoreButton
    }

    function _openMenu() {
        if (!_application)
            return
        moreButton.enabled = false
        var menu = subMenuComponent.createObject(_application.contentItem,
                                                 { model: hiddenModel ? hiddenModel : [] })
        if (!menu)
            moreButton.enabled = true
    }

    padding: 0
    contentWidth: contentRow.width

    onWidthChanged: Qt.callLater(hideNavigationBarItems) // qmllint disable type
    onAvailableWidthChanged: Qt.callLater(hideNavigationBarItems) // qmllint disable type
    onPaddingChanged: Qt.callLater(hideNavigationBarItems) // qmllint disable type
    onShowMoreButtonChanged: Qt.callLater(hideNavigationBarItems) // qmllint disable type
    onVisibleChanged: {
        if (visible)
            Qt.callLater(hideNavigationBarItems) // qmllint disable type
    }

    Component.onCompleted: {
        var declared = itemRow.children
        for (var i = 0; i < declared.length; ++i) {
            if (declared[i].orderNr !== undefined)
                declared[i].orderNr = i
            if (declared[i].parentNavBarRow !== undefined)
                declared[i].parentNavBarRow = row
        }
        itemCount = declared.length
        Qt.callLater(hideNavigationBarItems)
    }

    Row {
        id: contentRow

        x: row.padding
        height: row.height
        spacing: 0
        visible: false

        Row {
            id: itemRow
            height: parent.height
        }

        ButtonBarItem {
            id: moreButton

            visible: false
            itemColor: row.itemColor
            onClicked: row._openMenu()
            contentItem: AppIcon {
                readonly property real iconSize: Theme.isAndroid
                                                 ? dp(Theme.navigationBar.androidIconSize)
                                                 : dp(Theme.navigationBar.defaultIconSize)
                anchors.centerIn: parent
                width: iconSize / 3
                iconType: Theme.isAndroid ? "more_vert" : IconType.ellipsisv
                textItem.font.family: Theme.isAndroid ? Theme.androidIconFont.name // qmllint disable type
                                                      : Theme.iconFont.name
                size: iconSize
                color: moreButton.mouseArea.pressed ? Qt.darker(row.itemColor, 1.2) : row.itemColor
            }
        }
    }

    Item {
        id: invisibleItems
        opacity: 0
    }

    Timer {
        id: applyTimer
        interval: 5
        onTriggered: row._apply()
    }

    Component {
        id: subMenuComponent

        Item {
            id: menu

            property var model: []
            property bool _shown: false

            function dismiss() {
                panel.opacity = 0
            }

            anchors.fill: parent
            z: 1

            function calculateHeight() {
                var height = column.height
                if (!row._application)
                    return height
                var rows = column.children
                for (var i = rows.length - 1; i > 0
                     && height >= 0.75 * row._application.height; --i)
                    height -= rows[i].height
                return height
            }

            Component.onDestruction: moreButton.enabled = true

            MouseArea {
                anchors.fill: parent
                onClicked: menu.dismiss()
            }

            Item {
                id: panel

                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: Math.max(Theme.safeAreaTop, Theme.statusBarHeight)
                                   + dp(Theme.navigationBar.defaultBarItemPadding) / 2
                anchors.rightMargin: (Theme._nativeUtilsAvailable
                                      ? nativeUtils.safeAreaInsets.right : 0)
                                     + dp(Theme.navigationBar.defaultBarItemPadding) / 2
                width: column.width
                height: list.height + dp(4)
                opacity: 0
                visible: opacity > 0
                enabled: opacity === 1

                Behavior on opacity {
                    NumberAnimation { duration: 150 }
                }

                onVisibleChanged: {
                    if (visible)
                        menu._shown = true
                    else if (menu._shown)
                        menu.destroy()
                }

                Component.onCompleted: opacity = 1

                Rectangle {
                    id: menuBackground
                    anchors.fill: parent
                    color: Theme.listItem.backgroundColor
                    radius: dp(2)
                }

                DropShadow {
                    anchors.fill: menuBackground
                    source: menuBackground
                    radius: 8
                    samples: 17
                    verticalOffset: 4
                    color: Qt.rgba(0, 0, 0, 0.2)
                    z: -1
                }

                Flickable {
                    id: list

                    y: dp(2)
                    width: column.width
                    height: menu.calculateHeight()
                    contentHeight: column.height
                    clip: true

                    Column {
                        id: column

                        spacing: 0
                        width: {
                            var widest = 0
                            for (var i = 0; i < children.length; ++i)
                                widest = Math.max(widest, children[i].implicitWidth)
                            return widest
                        }

                        Repeater {
                            model: menu.model

                            SimpleRow {
                                id: menuRow

                                readonly property Item barItem: modelData.itemRef

                                text: barItem.title // qmllint disable type
                                visible: barItem.visible
                                enabled: barItem.enabled
                                implicitWidth: textItem.implicitWidth + 2 * dp(style.indent)
                                width: column.width
                                radius: dp(2)
                                showDisclosure: false
                                style.dividerHeight: 0
                                style.spacing: 1
                                textItem.wrapMode: Text.NoWrap
                                textItem.elide: Text.ElideNone
                                textItem.maximumLineCount: 1
                                onSelected: {
                                    if (typeof barItem.clicked !== "function") // qmllint disable type
                                        return
                                    menu.dismiss()
                                    barItem.clicked()
                                }
                            }
                        }
                    }
                }

                AppScrollIndicator {
                    flickable: list
                }
            }
        }
    }
}
