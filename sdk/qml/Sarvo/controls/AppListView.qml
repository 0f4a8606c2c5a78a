import QtQuick
import QtQuick.Controls
import Sarvo 4.0 as Sarvo
import "../styles"
import "../utils"

// The module's list: a ListView with an empty view, an optional search bar, a scroll
// indicator, room for the bottom safe area, scroll-to-top on a status-bar tap, desktop wheel
// scrolling, saving and restoring of the scroll position, and sections for plain arrays.
ListView {
    id: listView

    property alias scrollIndicatorVisible: scrollIndicator.visible
    property bool scrollsToTop: true
    property alias emptyText: emptyText
    property alias emptyView: emptyView
    property alias backgroundColor: background.color
    property bool showSearch: false
    property bool desktopScrollEnabled: typeof system !== "undefined" && system !== null
                                        && system.desktopPlatform
                                        && !isHorizontalFlickableDirection
    readonly property bool isHorizontalFlickableDirection: {
        switch (flickableDirection) {
        case Flickable.AutoFlickDirection:
            return contentWidth !== width
        case Flickable.AutoFlickIfNeeded:
            return contentWidth > width
        case Flickable.HorizontalFlick:
        case Flickable.HorizontalAndVerticalFlick:
            return true
        default:
            return false
        }
    }

    property Item navigationAncestor: getNavigationAncestor(listView)
    property bool isWithinTabNavigation: !!navigationAncestor
                                         && navigationAncestor.tabPosition === TabBar.Footer // qmllint disable type
                                         && (navigationAncestor.navigationMode
                                             === navigationAncestor.navigationModeTabs
                                             || navigationAncestor.navigationMode
                                             === navigationAncestor.navigationModeTabsAndDrawer)

    signal search(var term)
    signal swipeGestureStarting(var source)

    function getScrollPosition() {
        var item = itemAt(contentX, contentY)
        var pos = Qt.point(0, 0)
        if (item)
            pos = item.mapToItem(listView, 0, 0)
        return { index: indexAt(contentX, contentY), pos: pos }
    }

    function restoreScrollPosition(data, numNewItemsOnTop) {
        positionViewAtIndex(data.index + (numNewItemsOnTop || 0), ListView.Beginning)
        contentY -= data.pos.y
    }

    function prepareArraySections(data) {
        tempListModel.clear()
        var sectionProperty = section.property
        for (var i = 0; i < data.length; ++i) {
            var element = data[i]
            var row = { modelData: element }
            if (sectionProperty)
                row[sectionProperty] = element[sectionProperty]
            tempListModel.append(row)
        }
        return tempListModel
    }

    // Navigation is found by name: the list may be used where the navigation documents are
    // not loaded at all.
    function getNavigationAncestor(item) {
        for (var current = item; current; current = current.parent) {
            if (current.objectName === "_Navigation")
                return current
        }
        return null
    }

    function _createControl(fileName, parentItem, properties) {
        var component = Qt.createComponent(fileName)
        if (component.status !== Component.Ready)
            return null
        return component.createObject(parentItem, properties)
    }

    objectName: "_AppListView"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    clip: width > 0 && height > 0
    cacheBuffer: 10000
    bottomMargin: isWithinTabNavigation || !Sarvo.NativeUtils.safeAreaInsets
                  ? 0 : Sarvo.NativeUtils.safeAreaInsets.bottom
    header: showSearch ? searchBarComponent : null
    headerPositioning: showSearch ? ListView.OverlayHeader : ListView.InlineHeader
    currentIndex: showSearch ? -1 : 0
    maximumFlickVelocity: dp(3000)
    pixelAligned: true
    model: []

    rebound: Transition {
        NumberAnimation {
            properties: "y"
            duration: 350
            easing.type: Easing.OutQuad
        }
    }

    Rectangle {
        id: background

        parent: listView
        anchors.fill: parent
        z: -1
        color: Theme.isIos ? Theme.secondaryBackgroundColor : "transparent"
    }

    Item {
        id: emptyView

        parent: listView
        anchors.fill: parent
        visible: !listView.model || listView.count === 0

        Text {
            id: emptyText

            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: dp(12)
            anchors.rightMargin: dp(12)
            font.pixelSize: sp(24)
            font.family: Theme.normalFont.name // qmllint disable type
            color: Theme.secondaryTextColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
    }

    // The indicator and the search bar are made from their documents at run time, so that a
    // list also works in a module that was built without them.
    Item {
        id: scrollIndicator

        parent: listView
        anchors.fill: parent
        z: 1

        Component.onCompleted: listView._createControl("AppScrollIndicator.qml", scrollIndicator,
                                                       { flickable: listView })
    }

    Connections {
        target: Sarvo.NativeUtils
        enabled: listView.visible && listView.scrollsToTop

        function onStatusBarTapped() {
            var from = listView.contentY
            listView.positionViewAtBeginning()
            var to = listView.contentY
            listView.contentY = from
            anim.from = from
            anim.to = to
            anim.restart()
        }
    }

    NumberAnimation {
        id: anim

        target: listView
        property: "contentY"
        duration: 240
        easing.type: Easing.Linear
    }

    ListModel {
        id: tempListModel
    }

    DesktopScrollHelper {
        parent: listView
        anchors.fill: parent
        active: listView.desktopScrollEnabled
        flickable: listView
    }

    Component {
        id: searchBarComponent

        Item {
            id: searchBarHolder

            property Item bar: null

            width: listView.width
            height: bar ? bar.height : 0
            z: 10

            Component.onCompleted: {
                bar = listView._createControl("SearchBar.qml", searchBarHolder,
                                              { showDivider: true })
                if (!bar)
                    return
                bar.width = Qt.binding(function () { return searchBarHolder.width })
                bar.textChanged.connect(function () { listView.search(bar.text) })
                bar.accepted.connect(function () { listView.search(bar.text) })
                bar.editingFinished.connect(function () { listView.search(bar.text) })
            }
        }
    }
}
