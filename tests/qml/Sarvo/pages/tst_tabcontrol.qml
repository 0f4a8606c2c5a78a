import QtQuick
import QtQuick.Controls
import QtTest
import Sarvo 4.0

// The tab control's click rules, lazy content of navigation items and the first selection.
TestCase {
    id: testCase
    name: "TabControl"
    when: windowShown
    visible: true
    width: 400
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    property var log: []
    property bool refuse: false

    Component {
        id: pageComponent
        AppPage {}
    }

    Component {
        id: tabsComponent

        Item {
            property alias tabs: tabs
            property alias first: first
            property alias second: second
            property alias third: third
            width: testCase.width
            height: testCase.height

            TabControl {
                id: tabs

                NavigationItem {
                    id: first
                    title: "First"
                    onSelected: testCase.log.push("selected:first")
                    onWillChange: (event, tab, index) => {
                        testCase.log.push("willChange:first->" + index)
                        if (testCase.refuse)
                            event.accepted = false
                    }

                    NavigationStack {
                        AppPage { title: "First page" }
                    }
                }
                NavigationItem {
                    id: second
                    title: "Second"
                    onSelected: testCase.log.push("selected:second")
                    onWillChange: (event, tab, index) => {
                        testCase.log.push("willChange:second->" + index)
                    }

                    NavigationStack {
                        AppPage { title: "Second page" }
                    }
                }
                NavigationItem {
                    id: third
                    title: "Third"
                    onSelected: testCase.log.push("selected:third")

                    Rectangle { objectName: "plainContent" }
                }
            }
        }
    }

    // Content of three kinds that each hold a long list: a list page, a page with a list
    // among its children, and a stack whose current page is a list page.
    Component {
        id: rowComponent
        Rectangle { width: 100; height: 40; color: index % 2 ? "white" : "grey" }
    }

    Component {
        id: listTabsComponent

        Item {
            property alias tabs: tabs
            width: testCase.width
            height: testCase.height

            TabControl {
                id: tabs

                NavigationItem {
                    title: "List page"
                    ListPage { title: "Rows"; model: 200; delegate: rowComponent }
                }
                NavigationItem {
                    title: "Page"
                    AppPage {
                        title: "Page with a list"
                        AppListView {
                            anchors.fill: parent
                            model: 200
                            delegate: rowComponent
                        }
                    }
                }
                NavigationItem {
                    title: "Stack"
                    NavigationStack {
                        ListPage { title: "Stacked rows"; model: 200; delegate: rowComponent }
                    }
                }
            }
        }
    }

    function test_pageAndListOfTheContent_data() {
        return [
            { tag: "list page", index: 0, title: "Rows", scrolls: true },
            { tag: "page with a list", index: 1, title: "Page with a list", scrolls: true },
            // A stack at its first page is where a click on its tab leads: it stays as it is.
            { tag: "stack of a list page", index: 2, title: "Stacked rows", scrolls: false },
        ]
    }

    function test_pageAndListOfTheContent(data) {
        var holder = createTemporaryObject(listTabsComponent, testCase)
        verify(holder)
        var tabs = holder.tabs
        tabs.currentIndex = data.index
        var tab = tabs.currentTab
        verify(tab.page, "page found")
        compare(tab.page.title, data.title)
        verify(tab.listView, "list found")
        compare(tab.listView.objectName, "_AppListView")
        compare(tab.listView.count, 200)

        // Clicking the current tab again scrolls the list of content without a stack back to
        // the top.
        var list = tab.listView
        list.positionViewAtEnd()
        tryVerify(function () { return !list.atYBeginning })
        var scrolledTo = list.contentY
        tabs.tabClicked(tab, data.index)
        if (data.scrolls) {
            tryVerify(function () { return list.atYBeginning })
        } else {
            // Positioning a list is immediate: a click that scrolled would show at once.
            compare(list.contentY, scrolledTo)
            verify(!list.atYBeginning)
            compare(tab.navigationStack.depth, 1)
            verify(tab.listView === list)
        }
        compare(tabs.currentIndex, data.index)
    }

    // With a page pushed, a click on the current tab goes back to the first page; a further
    // click leaves that page's list where it is.
    function test_reclickPopsToTheFirstPageOnly() {
        var holder = createTemporaryObject(listTabsComponent, testCase)
        var tabs = holder.tabs
        tabs.currentIndex = 2
        var tab = tabs.currentTab
        var list = tab.listView
        list.positionViewAtEnd()
        tab.navigationStack.push(pageComponent, { title: "Detail" })
        tryCompare(tab.navigationStack, "transitioning", false)
        compare(tab.page.title, "Detail")
        compare(tab.listView, null)
        tabs.tabClicked(tab, 2)
        tryCompare(tab.navigationStack, "depth", 1)
        tryCompare(tab.navigationStack, "transitioning", false)
        verify(tab.listView === list)
        verify(!list.atYBeginning)
        var scrolledTo = list.contentY
        tabs.tabClicked(tab, 2)
        compare(tab.navigationStack.depth, 1)
        verify(!tab.navigationStack.transitioning)
        compare(list.contentY, scrolledTo)
        verify(!list.atYBeginning)
        compare(tabs.currentIndex, 2)
    }

    function createTabs() {
        log = []
        refuse = false
        var holder = createTemporaryObject(tabsComponent, testCase)
        verify(holder)
        return holder
    }

    function test_firstSelectionAndLazyContent() {
        var holder = createTabs()
        compare(holder.tabs.count, 3)
        compare(holder.tabs.countVisible, 3)
        compare(holder.tabs.currentIndex, 0)
        verify(holder.tabs.currentTab === holder.first)
        compare(log, ["selected:first"])
        verify(holder.first.isSelected)
        verify(holder.first.tabContentItem !== null)
        verify(holder.first.navigationStack !== null)
        compare(holder.first.page.title, "First page")
        // Not selected yet: nothing created.
        compare(holder.second.tabContentItem, null)
        compare(holder.second.navigationStack, null)
        compare(holder.second.page, null)
        compare(holder.first.index, 0)
        compare(holder.third.index, 2)
        verify(holder.first.tabControl === holder.tabs)
    }

    function test_switchingKeepsContent() {
        var holder = createTabs()
        var firstContent = holder.first.tabContentItem
        holder.tabs.currentIndex = 1
        verify(holder.second.tabContentItem !== null)
        compare(holder.second.page.title, "Second page")
        compare(log, ["selected:first", "selected:second"])
        holder.tabs.currentIndex = 2
        verify(holder.first.tabContentItem === firstContent)
        verify(holder.second.tabContentItem !== null)
        compare(holder.third.tabContentItem.objectName, "plainContent")
        // The content of the current item is shown in the layout.
        verify(holder.third.tabContentItem.visible)
        verify(!firstContent.visible)
    }

    function test_clickRules() {
        var holder = createTabs()
        log = []
        holder.tabs.tabClicked(holder.second, 1)
        compare(log, ["willChange:first->1", "selected:second"])
        compare(holder.tabs.currentIndex, 1)
    }

    function test_clickByMouse() {
        var holder = createTabs()
        verify(holder.second.width > 0)
        compare(holder.first.width, holder.tabs.width / 3)
        mouseClick(holder.second)
        compare(holder.tabs.currentIndex, 1)
        mouseClick(holder.third)
        compare(holder.tabs.currentIndex, 2)
    }

    function test_disabledTab() {
        var holder = createTabs()
        holder.second.enabled = false
        log = []
        holder.tabs.tabClicked(holder.second, 1)
        compare(log, [])
        compare(holder.tabs.currentIndex, 0)
    }

    function test_vetoKeepsTabButStillResets() {
        var holder = createTabs()
        var stack = holder.first.navigationStack
        stack.push(pageComponent, { title: "deeper" })
        tryCompare(stack, "transitioning", false)
        compare(stack.depth, 2)
        refuse = true
        log = []
        holder.tabs.tabClicked(holder.second, 1)
        compare(holder.tabs.currentIndex, 0)
        compare(log, ["willChange:first->1"])
        // Re-clicking the current tab pops its stack even when the change is refused.
        holder.tabs.tabClicked(holder.first, 0)
        tryCompare(stack, "depth", 1)
        compare(holder.tabs.currentIndex, 0)
    }

    function test_reclickPopsToFirstPage() {
        var holder = createTabs()
        var stack = holder.first.navigationStack
        stack.push(pageComponent, { title: "two" })
        stack.push(pageComponent, { title: "three" })
        tryCompare(stack, "transitioning", false)
        compare(stack.depth, 3)
        compare(holder.first.page.title, "three")
        holder.tabs.tabClicked(holder.first, 0)
        tryCompare(stack, "depth", 1)
        compare(holder.tabs.currentIndex, 0)
        compare(holder.first.page.title, "First page")
    }

    function test_hiddenFirstItem() {
        var holder = createTemporaryQmlObject(
                    "import QtQuick\nimport Sarvo\nTabControl {\n"
                    + "  NavigationItem { title: \"a\"; showItem: false; Item {} }\n"
                    + "  NavigationItem { title: \"b\"; Item {} }\n"
                    + "  NavigationItem { title: \"c\"; Item {} }\n}", testCase)
        compare(holder.currentIndex, 1)
        compare(holder.count, 3)
        compare(holder.countVisible, 2)
        compare(holder.currentVisibleIndex, 0)
        var hidden = holder.getTab(0)
        compare(hidden.width, 0)
        verify(!hidden.visible)
        compare(holder.getTab(1).width, holder.width / 2)
    }

    function test_eagerContent() {
        var holder = createTemporaryQmlObject(
                    "import QtQuick\nimport Sarvo\nTabControl {\n"
                    + "  NavigationItem { title: \"a\"; lazyLoadContent: false; Item {} }\n"
                    + "  NavigationItem { title: \"b\"; lazyLoadContent: false; Item {} }\n}",
                    testCase)
        verify(holder.getTab(0).tabContentItem !== null)
        verify(holder.getTab(1).tabContentItem !== null)
    }

    function test_footerAndHeader() {
        var holder = createTabs()
        var tabs = holder.tabs
        compare(tabs.tabPosition, TabBar.Footer)
        compare(tabs.tabBar.height, 44)
        compare(tabs.tabBar.y, tabs.height - 44)
        compare(tabs.stackLayout.y, 0)
        compare(tabs.stackHeight, tabs.height - 44)
        tabs.tabPosition = TabBar.Header
        compare(tabs.tabBar.y, 0)
        compare(tabs.stackLayout.y, 44)
        tabs.tabsVisible = false
        compare(tabs.tabBar.height, 0)
        compare(tabs.stackHeight, tabs.height)
    }

    function test_customIconComponent() {
        var holder = createTabs()
        holder.tabs.showIcon = true
        var component = Qt.createComponent("data/CustomIcon.qml")
        compare(component.status, Component.Ready)
        holder.first.iconComponent = component
        var found = findChild(holder.first, "customIcon")
        verify(found !== null)
        holder.first.iconComponent = null
        tryVerify(function () { return findChild(holder.first, "customIcon") === null })
    }
}
