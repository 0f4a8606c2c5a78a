import QtQuick
import QtQuick.Controls
import QtTest
import Sarvo 4.0

// The navigation's modes, its drawer rows and drawer button, and the drawer itself.
TestCase {
    id: testCase
    name: "Navigation"
    when: windowShown
    visible: true
    width: 800
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    property bool refuse: false

    Component {
        id: pageComponent
        AppPage {}
    }

    Component {
        id: navigationComponent

        Item {
            property alias navigation: navigation
            width: testCase.width
            height: testCase.height

            Navigation {
                id: navigation

                NavigationItem {
                    title: "Worklogs"
                    iconType: IconType.clocko
                    onWillChange: event => {
                        if (testCase.refuse)
                            event.accepted = false
                    }
                    NavigationStack { AppPage { title: "Worklogs" } }
                }
                NavigationItem {
                    title: "Hidden"
                    showItem: false
                    NavigationStack { AppPage { title: "Hidden" } }
                }
                NavigationItem {
                    title: "Search"
                    badgeValue: "3"
                    NavigationStack { AppPage { title: "Search" } }
                }
            }
        }
    }

    function createNavigation(mode) {
        refuse = false
        var holder = createTemporaryObject(navigationComponent, testCase)
        verify(holder)
        if (mode !== undefined)
            holder.navigation.navigationMode = mode
        return holder.navigation
    }

    function test_desktopDefaults() {
        var navigation = createNavigation()
        compare(navigation.navigationMode, navigation.navigationModeDrawer)
        verify(!navigation.tabsVisible)
        verify(navigation.drawerVisible)
        // A landscape desktop window: inline, fixed and open.
        verify(navigation.drawerInline)
        verify(navigation.drawerFixed)
        verify(navigation.drawer.isOpen)
        compare(navigation.tabs.x, navigation.drawer.x + navigation.drawer.width)
        // The fixed drawer's button is empty.
        compare(navigation.navDrawerButton.width, 0)
        compare(navigation.count, 3)
        compare(navigation.countVisible, 2)
        compare(navigation.tabs.tabBar.height, 0)
    }

    function test_drawerRows() {
        var navigation = createNavigation()
        var list = navigation.drawerListView
        compare(list.count, 2)
        tryVerify(function () { return list.itemAtIndex(1) !== null })
        var rows = list.model
        compare(rows[0].index, 0)
        compare(rows[0].text, "Worklogs")
        compare(rows[0].iconType, IconType.clocko)
        // The hidden item has no row; the next keeps its index in the bar.
        compare(rows[1].index, 2)
        compare(rows[1].text, "Search")
        compare(rows[1].badgeValue, "3")
        verify(rows[1]._tundoNavItem === navigation.getNavigationItem(2))
        var first = list.itemAtIndex(0)
        var second = list.itemAtIndex(1)
        verify(first.active)
        verify(!second.active)
        mouseClick(second)
        compare(navigation.currentIndex, 2)
        verify(second.active)
        verify(!first.active)
        // Inline: the drawer stays open.
        verify(navigation.drawer.isOpen)
        navigation.getNavigationItem(0).enabled = false
        verify(!first.enabled)
    }

    function test_drawerRowReselectionResetsStack() {
        var navigation = createNavigation()
        var stack = navigation.currentNavigationItem.navigationStack
        stack.push(pageComponent, { title: "deeper" })
        tryCompare(stack, "transitioning", false)
        mouseClick(navigation.drawerListView.itemAtIndex(0))
        tryCompare(stack, "depth", 1)
        compare(navigation.currentIndex, 0)
    }

    function test_overlayDrawerClosesAfterVetoedSelection() {
        var navigation = createNavigation()
        navigation.drawerInline = false
        navigation.drawerFixed = false
        verify(!navigation.drawer.isOpen || navigation.drawer.close())
        compare(navigation.navDrawerButton.visible, true)
        verify(navigation.navDrawerButton.width > 0)
        navigation.navDrawerButton.clicked()
        verify(navigation.drawer.isOpen)
        refuse = true
        tryVerify(function () { return navigation.drawerListView.itemAtIndex(1) !== null })
        mouseClick(navigation.drawerListView.itemAtIndex(1))
        compare(navigation.currentIndex, 0)
        verify(!navigation.drawer.isOpen)
    }

    function test_drawerButtonHandedToTheStack() {
        var navigation = createNavigation()
        navigation.drawerFixed = false
        var stack = navigation.currentNavigationItem.navigationStack
        // The stack's own two bars get the button.
        verify(stack.navigationBar.leftBarItem === navigation.navDrawerButton)
        verify(stack.leftColumnBar.leftBarItem === navigation.navDrawerButton)
        verify(navigation.navDrawerButton.parent === stack.navigationBar._content.leftItem)
        navigation.currentIndex = 2
        var other = navigation.currentNavigationItem.navigationStack
        // Lazy content: handed over once loaded.
        verify(other.navigationBar.leftBarItem === navigation.navDrawerButton)
        verify(navigation.navDrawerButton.parent === other.navigationBar._content.leftItem)
    }

    function test_tabMode() {
        var navigation = createNavigation(1)
        verify(navigation.tabsVisible)
        verify(!navigation.drawerVisible)
        verify(!navigation.drawer.visible)
        verify(!navigation.navDrawerButton.visible)
        compare(navigation.tabPosition, TabBar.Footer)
        compare(navigation.tabs.tabBar.height, Theme.navigationTabBar.height)
        compare(navigation.tabs.x, 0)
        // Tabs show icons, one line of mixed-case text.
        verify(navigation.tabs.showIcon)
        compare(navigation.tabs.textMaximumLineCount, 1)
    }

    function test_noneMode() {
        var navigation = createNavigation(0)
        verify(!navigation.tabsVisible)
        verify(!navigation.drawer.visible)
        compare(navigation.tabs.x, 0)
        compare(navigation.tabs.stackHeight, navigation.height)
    }

    function test_tabBarHiddenByPage() {
        var navigation = createNavigation(1)
        var page = navigation.currentNavigationItem.page
        page.tabBarHidden = true
        compare(navigation.tabs.tabBar.height, 0)
        page.tabBarHidden = false
        compare(navigation.tabs.tabBar.height, Theme.navigationTabBar.height)
    }

    Component {
        id: pageTabsComponent

        Item {
            property alias navigation: navigation
            width: testCase.width
            height: testCase.height

            Navigation {
                id: navigation
                navigationMode: navigationModeTabs

                NavigationItem {
                    title: "Page"
                    AppPage { title: "A page of its own" }
                }
                NavigationItem {
                    title: "List"
                    ListPage { title: "A list page"; model: [] }
                }
            }
        }
    }

    // A tab whose content is a page, not a stack, hides the tab bar all the same.
    function test_tabBarHiddenByPageWithoutStack_data() {
        return [ { tag: "page", index: 0 }, { tag: "list page", index: 1 } ]
    }

    function test_tabBarHiddenByPageWithoutStack(data) {
        var holder = createTemporaryObject(pageTabsComponent, testCase)
        verify(holder)
        var navigation = holder.navigation
        navigation.currentIndex = data.index
        var page = navigation.currentNavigationItem.page
        verify(page)
        compare(navigation.tabs.tabBar.height, Theme.navigationTabBar.height)
        page.tabBarHidden = true
        compare(navigation.tabs.tabBar.height, 0)
        page.tabBarHidden = false
        compare(navigation.tabs.tabBar.height, Theme.navigationTabBar.height)
    }

    Component {
        id: drawerAppComponent

        App {
            property alias navigation: navigation
            shutdownAppWithEscapeKeyEnabled: false
            storeWindowGeometry: false
            width: 800
            height: 500

            Navigation {
                id: navigation
                navigationMode: navigationModeDrawer

                NavigationItem {
                    title: "One"
                    NavigationStack { AppPage { title: "One" } }
                }
            }
        }
    }

    // The toggle icons inside the drawer button, and how many of them show.
    function drawerIcons(navigation) {
        var all = 0
        var shown = 0
        function walk(item) {
            for (var i = 0; i < item.children.length; ++i) {
                var child = item.children[i]
                if (child.iconType !== undefined && child.textItem !== undefined) {
                    ++all
                    if (child.visible)
                        ++shown
                }
                walk(child)
            }
        }
        walk(navigation.navDrawerButton)
        return { all: all, shown: shown }
    }

    // Turning the window between portrait and landscape unfixes and fixes the desktop
    // drawer: one toggle icon exists all along, shown only while the drawer is not fixed.
    function test_oneDrawerIconAcrossOrientationChanges() {
        var app = createTemporaryObject(drawerAppComponent, testCase)
        verify(app)
        tryVerify(function () { return app.visible && app.isCompleted })
        var navigation = app.navigation
        tryVerify(function () { return navigation.drawerFixed })
        compare(drawerIcons(navigation), { all: 1, shown: 0 })
        compare(navigation.navDrawerButton.width, 0)
        for (var round = 0; round < 4; ++round) {
            app.height = 1000
            tryVerify(function () { return !navigation.drawerFixed }, 5000, "portrait " + round)
            compare(drawerIcons(navigation), { all: 1, shown: 1 }, "portrait " + round)
            verify(navigation.navDrawerButton.width > 0)
            app.height = 500
            tryVerify(function () { return navigation.drawerFixed }, 5000, "landscape " + round)
            compare(drawerIcons(navigation), { all: 1, shown: 0 }, "landscape " + round)
            compare(navigation.navDrawerButton.width, 0)
        }
        // A new component replaces the icon; the old one goes.
        app.height = 1000
        tryVerify(function () { return !navigation.drawerFixed })
        navigation.navigationDrawerItem = pageIconComponent
        tryVerify(function () { return drawerIcons(navigation).all === 1 })
        compare(drawerIcons(navigation).shown, 1)
    }

    Component {
        id: pageIconComponent
        AppIcon { iconType: IconType.bars }
    }

    function test_topTabsBelowTheBar() {
        var navigation = createNavigation(1)
        navigation.tabPosition = TabBar.Header
        var stack = navigation.currentNavigationItem.navigationStack
        var page = navigation.currentNavigationItem.page
        compare(navigation.tabs.y, Theme.navigationBar.height)
        compare(stack.tabNavigationOffset, -Theme.navigationTabBar.height - navigation.tabs.y)
        compare(page.tabNavigationOffset, Theme.navigationTabBar.height)
    }

    function test_iosStyle() {
        Theme.platform = "ios"
        var navigation = createNavigation()
        verify(navigation.tabsVisible)
        verify(!navigation.drawerVisible)
        var stack = navigation.currentNavigationItem.navigationStack
        verify(stack.navigationBar.leftBarItem !== navigation.navDrawerButton)
        Theme.platform = "linux"
    }

    function cleanup() {
        Theme.platform = "linux"
    }

    // The drawer on its own.
    Component {
        id: drawerComponent

        Item {
            property alias drawer: drawer
            width: testCase.width
            height: testCase.height

            Rectangle {
                id: below
                objectName: "below"
                anchors.fill: parent
                property int clicks: 0
                MouseArea { anchors.fill: parent; onClicked: below.clicks++ }
            }

            AppDrawer { id: drawer }
        }
    }

    Component { id: spyComponent; SignalSpy {} }

    function test_drawerOpenClose() {
        var holder = createTemporaryObject(drawerComponent, testCase)
        var drawer = holder.drawer
        var opening = createTemporaryObject(spyComponent, testCase,
                                            { target: drawer, signalName: "opening" })
        var closing = createTemporaryObject(spyComponent, testCase,
                                            { target: drawer, signalName: "closing" })
        verify(!drawer.isOpen)
        compare(drawer.width, 240)
        compare(drawer.close(), false)
        compare(closing.count, 0)
        compare(drawer.open(), true)
        compare(drawer.open(), false)
        compare(opening.count, 1)
        tryCompare(drawer, "x", 0)
        compare(drawer.close(), true)
        compare(closing.count, 1)
        tryCompare(drawer, "x", -240)
        drawer.enabled = false
        compare(drawer.open(), false)
        verify(!drawer.isOpen)
    }

    function test_keptOpenAndMinified() {
        var holder = createTemporaryObject(drawerComponent, testCase)
        var drawer = holder.drawer
        drawer.minifyEnabled = true
        drawer.keepOpen = true
        verify(drawer.isOpen)
        verify(drawer.minified)
        tryCompare(drawer, "width", 50)
        compare(drawer.close(), false)
        drawer.toggle()
        verify(!drawer.minified)
        tryCompare(drawer, "width", 240)
        verify(drawer.isOpen)
    }

    function test_tapBesideClosesDrawer() {
        var holder = createTemporaryObject(drawerComponent, testCase)
        var drawer = holder.drawer
        drawer.open()
        tryCompare(drawer, "x", 0)
        mouseClick(holder, 600, 300)
        verify(!drawer.isOpen)
        compare(findChild(holder, "below").clicks, 0)
        // Without the overlay the area beside stays usable.
        drawer.overlayHidden = true
        drawer.open()
        tryCompare(drawer, "x", 0)
        mouseClick(holder, 600, 300)
        verify(drawer.isOpen)
        compare(findChild(holder, "below").clicks, 1)
    }

    function test_dragOpen_data() {
        return [
            { tag: "more than half", distance: 130, open: true },
            { tag: "less than half", distance: 110, open: false },
        ]
    }

    function test_dragOpen(data) {
        var holder = createTemporaryObject(drawerComponent, testCase)
        var drawer = holder.drawer
        mousePress(holder, 5, 300)
        // Slowly, so that the release is judged by distance, not by speed.
        for (var step = 1; step <= 10; ++step)
            mouseMove(holder, 5 + data.distance * step / 10, 300)
        wait(300)
        mouseRelease(holder, 5 + data.distance, 300)
        compare(drawer.isOpen, data.open)
    }
}
