import QtQuick
import QtQuick.Controls
import "../styles"
import "../controls"

// The application-level menu: navigation items shown as a tab bar, as the rows of a side
// drawer, as both or not at all, by a mode whose default follows the platform style. It
// hands its one drawer button to whichever stack is current and shifts that stack and page
// when the tab bar sits at the top.
Item {
    id: navigation

    objectName: "_Navigation"

    property int navigationMode: navigationModeDefault
    readonly property int navigationModeNone: 0
    readonly property int navigationModeTabs: 1
    readonly property int navigationModeDrawer: 2
    readonly property int navigationModeTabsAndDrawer: navigationModeTabs | navigationModeDrawer
    readonly property int navigationModeDefault: Theme.isAndroid || Theme.isDesktop
                                                 ? navigationModeDrawer : navigationModeTabs
    readonly property bool tabsVisible: (navigationMode & navigationModeTabs) !== 0
    readonly property bool drawerVisible: (navigationMode & navigationModeDrawer) !== 0
    property bool drawerInline: Theme.isDesktop && !Theme.isPortrait && drawerVisible
    property bool drawerFixed: Theme.isDesktop && !Theme.isPortrait && drawerVisible
    property bool drawerMinifyEnabled: false
    property alias currentIndex: tabs.currentIndex
    readonly property alias currentNavigationItem: tabs.currentTab
    readonly property int count: tabs.count
    readonly property alias countVisible: tabs.countVisible
    property alias tabPosition: tabs.tabPosition
    default property alias navItems: tabs.navItems
    property alias drawer: drawer
    property alias tabs: tabs
    property alias drawerListView: drawerList
    property url drawerLogoSource: ""
    property color drawerLogoBackgroundColor: Theme.isDesktop
                                              ? Theme.navigationAppDrawer.desktopBaseColor
                                              : Theme.colors.tintColor
    property real drawerLogoHeight: dp(80)
    property Component headerView: defaultHeaderView
    property Component footerView: null
    property Component navigationDrawerItem: defaultNavigationDrawerItem
    readonly property bool navigationDrawerItemPressed: navDrawerButton.mouseArea.pressed
    property ButtonBarItem navDrawerButton: drawerButton
    readonly property Item parentNavStack: findParentNavStack(parent)
    readonly property real statusBarOffset: {
        if (parentNavStack && parentNavStack.navigationBar // qmllint disable type
                && parentNavStack.navigationBar.visible)
            return 0
        var top = Theme._nativeUtilsAvailable ? nativeUtils.safeAreaInsets.top : 0
        return top > 0 ? top : Theme.statusBarHeight
    }

    function addNavigationItem(component) {
        tabs.addTab(null, component)
    }

    function insertNavigationItem(index, component) {
        tabs.insertTab(index, null, component)
    }

    function getNavigationItem(index) {
        return tabs.getTab(index)
    }

    function moveNavigationItem(from, to) {
        tabs.moveTab(from, to)
    }

    function removeNavigationItem(index, item) {
        tabs.removeTab(index)
    }

    function findParentNavStack(item) {
        while (item && item.objectName !== "_NavigationStack")
            item = item.parent
        return item ? item : null
    }

    function _drawerModel() {
        var rows = []
        var items = tabs._navItemListVisible
        for (var i = 0; i < items.length; ++i) {
            var item = items[i]
            rows.push({
                "index": item.index,
                "text": item.title,
                "iconType": item.iconType,
                "iconFont": item.iconFont,
                "badgeValue": item.badgeValue,
                "_tundoNavItem": item
            })
        }
        return rows
    }

    function _currentPageShowsBar() {
        var item = tabs.currentTab
        return !!item && !!item.navigationStack && !!item.page // qmllint disable type
                && !item.page.navigationBarHidden
    }

    anchors.fill: parent

    Rectangle {
        id: statusBarBackdrop

        width: navigation.width
        height: navigation.statusBarOffset
        color: Theme.navigationTabBar.backgroundColor
        visible: height > 0 && tabs.y === navigation.statusBarOffset
    }

    TabControl {
        id: tabs

        readonly property bool _barShown: navigation.tabsVisible
                                          && !(currentTab && currentTab.page // qmllint disable type
                                               && currentTab.page.tabBarHidden)

        function updateAppDrawerIcon() {
            var item = currentTab
            if (!item || !navigation.drawerVisible)
                return
            var button = navigation.navDrawerButton
            var assigned = false
            var outer = navigation.parentNavStack
            if (outer && ((outer.navigationBar && outer.navigationBar.visible) // qmllint disable type
                          || (outer.leftColumnBar && outer.leftColumnBar.visible))) {
                if (outer.defaultLeftBarItem === button)
                    outer.defaultLeftBarItem = null
                outer.defaultLeftBarItem = button
                assigned = true
            }
            var content = item.tabContentItem
            if (!content)
                return
            var children = content.children
            for (var i = 0; i < children.length; ++i) {
                var child = children[i]
                if (child.leftBarItem !== undefined) {
                    if (child.leftBarItem === button)
                        child.leftBarItem = null
                    if (!assigned)
                        child.leftBarItem = button
                } else if (child.objectName === "_NavigationStack") {
                    if (child.defaultLeftBarItem === button)
                        child.defaultLeftBarItem = null
                    if (!assigned)
                        child.defaultLeftBarItem = button
                }
            }
        }

        function repositionTabContent() {
            var item = currentTab
            if (!item || !item.navigationStack || !item.page) // qmllint disable type
                return
            var stack = item.navigationStack
            var page = item.page
            var tabBarHeight = dp(Theme.navigationTabBar.height)
            stack.tabNavigationOffset = y > 0 ? -tabBarHeight - y : 0
            if (page.navigationBarHidden) {
                page.tabNavigationOffset = 0
                stack.tabNavigationOffset = 0
            } else {
                page.tabNavigationOffset = y > 0 ? tabBarHeight : 0
            }
        }

        x: navigation.drawerInline ? drawer.x + drawer.width : 0
        y: !_barShown || tabPosition !== TabBar.Header ? 0
           : !currentTab || !currentTab.navigationStack || !currentTab.page // qmllint disable type
             ? navigation.statusBarOffset
             : currentTab.page.navigationBarHidden ? navigation.statusBarOffset
             : dp(Theme.navigationBar.height) + navigation.statusBarOffset
        width: navigation.width - x
        height: navigation.height - y
        tabsVisible: _barShown
        tabPosition: TabBar.Footer
        textSize: Theme.navigationTabBar.textSize
        barHeight: Theme.navigationTabBar.height
        dividerColor: Theme.navigationTabBar.dividerColor
        backgroundColor: Theme.navigationTabBar.backgroundColor
        iconSize: Theme.navigationTabBar.iconSize
        titleColor: Theme.navigationTabBar.titleColor
        titlePressedColor: Theme.navigationTabBar.titlePressedColor
        titleOffColor: Theme.navigationTabBar.titleOffColor
        titleDisabledColor: Theme.navigationTabBar.titleDisabledColor
        showOnlySelectedLabel: Theme.navigationTabBar.showOnlySelectedLabel
        showIcon: true
        textMaximumLineCount: 1
        fontCapitalization: Font.MixedCase
        fontBold: false
        markerColor: "transparent"

        onCurrentTabChanged: {
            updateAppDrawerIcon()
            repositionTabContent()
        }
        onTabContentLoaded: updateAppDrawerIcon()
        onYChanged: repositionTabContent()
    }

    Connections {
        target: navigation
        function onDrawerVisibleChanged() { tabs.updateAppDrawerIcon() }
    }

    Connections {
        target: tabs.currentTab
        ignoreUnknownSignals: true
        function onNavigationStackChanged() { tabs.updateAppDrawerIcon() }
        function onPageChanged() { tabs.repositionTabContent() }
    }

    Connections {
        target: navigation.parentNavStack
                ? (navigation.parentNavStack.splitViewActive // qmllint disable type
                   ? navigation.parentNavStack.leftColumnBar
                   : navigation.parentNavStack.navigationBar)
                : null
        function onVisibleChanged() { tabs.updateAppDrawerIcon() }
    }

    AppDrawer {
        id: drawer

        z: 2
        visible: navigation.drawerVisible
        overlayHidden: navigation.drawerInline
        openAtStart: navigation.drawerInline && !navigation.drawerFixed
        keepOpen: navigation.drawerFixed
                  || (navigation.drawerInline && navigation.drawerMinifyEnabled)
        minifyEnabled: navigation.drawerMinifyEnabled
        slideInStartY: navigation.statusBarOffset
                       + (navigation.tabsVisible && navigation.tabPosition === TabBar.Header
                          ? dp(Theme.navigationTabBar.height) : 0)
                       + (navigation._currentPageShowsBar() ? dp(Theme.navigationBar.height) : 0)

        Rectangle {
            anchors.fill: parent
            color: Theme.navigationAppDrawer.backgroundColor
        }

        ListView {
            id: drawerList

            anchors.fill: parent
            anchors.leftMargin: Theme._nativeUtilsAvailable ? nativeUtils.safeAreaInsets.left : 0
            bottomMargin: Theme._nativeUtilsAvailable ? nativeUtils.safeAreaInsets.bottom : 0
            header: navigation.headerView
            footer: navigation.footerView
            interactive: contentHeight > height
            model: navigation._drawerModel()
            rebound: Transition {
                NumberAnimation { property: "y"; duration: 350; easing.type: Easing.OutQuad }
            }

            delegate: SimpleRow {
                id: drawerRow

                readonly property var rowData: modelData

                active: tabs.currentIndex === rowData.index
                enabled: {
                    var represented = tabs.getTab(rowData.index)
                    return !!represented && represented.enabled
                }
                showDisclosure: false
                style.textColor: Theme.navigationAppDrawer.textColor
                style.selectedTextColor: Theme.navigationAppDrawer.selectedTextColor
                style.activeTextColor: Theme.navigationAppDrawer.activeTextColor
                style.disabledTextColor: Theme.navigationAppDrawer.disabledTextColor
                style.spacing: Theme.navigationAppDrawer.rowSpacing
                style.dividerHeight: Theme.navigationAppDrawer.dividerHeight
                style.dividerColor: Theme.navigationAppDrawer.dividerColor
                style.backgroundColor: Theme.navigationAppDrawer.itemBackgroundColor
                style.selectedBackgroundColor: Theme.navigationAppDrawer.itemSelectedBackgroundColor
                style.activeBackgroundColor: Theme.navigationAppDrawer.itemActiveBackgroundColor
                style.badgeFontSize: Theme.navigationAppDrawer.badgeFontSize
                style.badgeTextColor: Theme.navigationAppDrawer.badgeTextColor
                style.badgeBackgroundColor: Theme.navigationAppDrawer.badgeBackgroundColor
                style.badgeRadius: Theme.navigationAppDrawer.badgeRadius
                style.iconSize: Theme.navigationAppDrawer.iconSize
                style.showDisclosure: false

                onSelected: {
                    tabs.tabClicked(tabs.getTab(rowData.index), rowData.index)
                    if (!navigation.drawerInline)
                        drawer.close()
                }
            }
        }

        Rectangle {
            anchors.right: parent.right
            width: Theme.navigationAppDrawer.dividerHeight
            height: parent.height
            color: Theme.navigationAppDrawer.dividerColor
        }
    }

    // The toggle icon is made once per component and only hidden beside a fixed drawer:
    // making it anew at every change of orientation or size would pile icons up in the
    // button, the earlier ones still drawn.
    property Item _drawerIcon: null

    function _makeDrawerIcon() {
        if (_drawerIcon) {
            _drawerIcon.visible = false
            _drawerIcon.destroy()
            _drawerIcon = null
        }
        if (!navigationDrawerItem)
            return
        var icon = navigationDrawerItem.createObject(drawerButton)
        if (!icon)
            return
        icon.visible = Qt.binding(function () { return !navigation.drawerFixed })
        _drawerIcon = icon
    }

    onNavigationDrawerItemChanged: _makeDrawerIcon()
    Component.onCompleted: {
        if (!_drawerIcon)
            _makeDrawerIcon()
    }

    ButtonBarItem {
        id: drawerButton

        parent: null
        visible: navigation.drawerVisible
        onClicked: drawer.toggle()
        contentItem: navigation.drawerFixed ? null : navigation._drawerIcon
    }

    Component {
        id: defaultNavigationDrawerItem

        AppIcon {
            anchors.centerIn: parent
            iconType: Theme.isAndroid ? "menu" : IconType.navicon
            textItem.font.family: Theme.isAndroid ? Theme.androidIconFont.name // qmllint disable type
                                                  : Theme.iconFont.name
            size: Theme.isAndroid ? dp(Theme.navigationBar.androidIconSize)
                                  : dp(Theme.navigationBar.defaultIconSize)
            color: navigation.navigationDrawerItemPressed && !Theme.isAndroid
                   ? Qt.darker(Theme.navigationBar.itemColor, 1.2)
                   : Theme.navigationBar.itemColor
        }
    }

    Component {
        id: defaultHeaderView

        Rectangle {
            readonly property bool hasLogo: String(navigation.drawerLogoSource) !== ""

            width: ListView.view ? ListView.view.width : 0
            height: hasLogo ? navigation.drawerLogoHeight + navigation.statusBarOffset
                            : navigation.statusBarOffset
            color: hasLogo ? navigation.drawerLogoBackgroundColor : "transparent"

            AppImage {
                visible: parent.hasLogo
                anchors.fill: parent
                anchors.topMargin: navigation.statusBarOffset
                source: navigation.drawerLogoSource
                fillMode: Image.PreserveAspectFit
            }
        }
    }
}
