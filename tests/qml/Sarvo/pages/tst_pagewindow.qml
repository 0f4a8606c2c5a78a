import QtQuick
import QtTest
import Sarvo 4.0

// Pages and bars in a real window: safe-area insets, screen orientation per page and the
// overflow menu of a bar row.
TestCase {
    id: testCase
    name: "PageWindow"
    when: windowShown

    property var app: null
    function dp(value) { return app ? app.dp(value) : value }
    function sp(value) { return app ? app.sp(value) : value }
    function px(value) { return app ? app.px(value) : value }
    // Documents declared here lie outside the window; an application's documents reach it by
    // this name.
    function getApplication() { return app }

    property var log: []

    Component {
        id: pageComponent
        AppPage {}
    }

    Component {
        id: rowPageComponent

        AppPage {
            rightBarItem: NavigationBarRow {
                showMoreButton: true

                TextButtonBarItem {
                    objectName: "never"
                    text: "Never"
                    title: "Delete"
                    showItem: showItemNever
                    onClicked: testCase.log.push("delete")
                }
                TextButtonBarItem {
                    objectName: "disabled"
                    text: "Off"
                    title: "Disabled"
                    showItem: showItemNever
                    enabled: false
                    onClicked: testCase.log.push("disabled")
                }
                TextButtonBarItem {
                    objectName: "save"
                    text: "Save"
                    showItem: showItemAlways
                }
            }
        }
    }

    Component {
        id: appComponent

        App {
            property alias stack: stack
            shutdownAppWithEscapeKeyEnabled: false
            storeWindowGeometry: false
            width: 400
            height: 700

            NavigationStack {
                id: stack
                AppPage { title: "Home" }
            }
        }
    }

    function createApp() {
        app = createTemporaryObject(appComponent, testCase)
        verify(app)
        tryVerify(function () { return app.isCompleted })
        return app
    }

    function cleanup() {
        NativeUtils.setSimulatedEdgeInset(0, 0, 0, 0)
        app = null
        log = []
    }

    function test_safeAreaInsets() {
        var window = createApp()
        var stack = window.stack
        var page = stack.currentPage
        // Top 44, left 0, bottom 34, right 0.
        NativeUtils.setSimulatedEdgeInset(44, 0, 34, 0)
        // The bar covers the status-bar inset; the page reaches the window's bottom.
        tryCompare(stack.navigationBar, "topSpacing", 44)
        tryVerify(function () { return page.safeArea.insets.bottom === 34 })
        compare(page.safeArea.insets.top, 0)
        compare(page.safeArea.insets.left, 0)
        compare(page.safeArea.insets.right, 0)
        compare(page.y, stack.navigationBar.height)
        // A page without a bar gets the top inset itself.
        page.navigationBarHidden = true
        tryVerify(function () { return page.safeArea.insets.top === 44 })
        compare(page.safeArea.mapToItem(page, 0, 0).y, 44)
        // Without the safe area the content fills the page; the safe area is kept.
        page.useSafeArea = false
        compare(page.safeArea.mapToItem(page, 0, 0).y, 44)
        compare(page.contentPaddingAnchorItem.mapToItem(page, 0, 0).y, window.dp(Theme.contentPadding))
    }

    Component {
        id: lowBarComponent
        NavigationBar { y: 100 }
    }

    function test_barBelowTheTopHasNoSpacing() {
        var window = createApp()
        NativeUtils.setSimulatedEdgeInset(44, 0, 34, 0)
        var low = createTemporaryObject(lowBarComponent, window.contentItem)
        tryCompare(window.stack.navigationBar, "topSpacing", 44)
        compare(low.absoluteYPosition, 100)
        compare(low.topSpacing, 0)
        compare(low.height, window.dp(Theme.navigationBar.height))
    }

    Component {
        id: drawerComponent
        AppDrawer {}
    }

    function test_backKeyClosesDrawer() {
        var window = createApp()
        var drawer = createTemporaryObject(drawerComponent, window.contentItem)
        var event = { accepted: false }
        window.backButtonPressedGlobally(event)
        verify(!event.accepted)
        drawer.open()
        event = { accepted: false }
        window.backButtonPressedGlobally(event)
        verify(event.accepted)
        verify(!drawer.isOpen)
        // An event already taken is left alone.
        drawer.open()
        event = { accepted: true }
        window.backButtonPressedGlobally(event)
        verify(drawer.isOpen)
    }

    function test_preferredOrientation() {
        var window = createApp()
        var stack = window.stack
        NativeUtils.preferredScreenOrientation = NativeUtils.ScreenOrientationDefault
        stack.push(pageComponent, { title: "landscape",
                                    preferredScreenOrientation: NativeUtils.ScreenOrientationLandscape })
        tryCompare(stack, "transitioning", false)
        compare(NativeUtils.preferredScreenOrientation, NativeUtils.ScreenOrientationLandscape)
        stack.push(pageComponent, { title: "portrait",
                                    preferredScreenOrientation: NativeUtils.ScreenOrientationPortrait })
        tryCompare(stack, "transitioning", false)
        compare(NativeUtils.preferredScreenOrientation, NativeUtils.ScreenOrientationPortrait)
        stack.pop()
        tryCompare(stack, "transitioning", false)
        compare(NativeUtils.preferredScreenOrientation, NativeUtils.ScreenOrientationLandscape)
        stack.pop()
        tryCompare(stack, "transitioning", false)
        compare(NativeUtils.preferredScreenOrientation, NativeUtils.ScreenOrientationDefault)
    }

    function test_overflowMenu() {
        var window = createApp()
        var stack = window.stack
        stack.push(rowPageComponent, { title: "Worklog" })
        tryCompare(stack, "transitioning", false)
        var row = stack.currentPage.rightBarItem
        tryVerify(function () { return row.hiddenModel !== undefined && row.hiddenModel.length === 2 })
        var save = findChild(row, "save")
        verify(save.visible)
        compare(save.parent, row.children[0] ? row.children[0].parent : save.parent)
        var moreButton = null
        for (var item = save.parent; item && !moreButton; item = item.parent) {
            for (var i = 0; i < item.children.length; ++i) {
                var candidate = item.children[i]
                if (candidate.objectName === "_NavigationBarItem" && candidate !== save
                        && candidate.contentItem !== undefined && candidate.contentItem) {
                    moreButton = candidate
                    break
                }
            }
        }
        verify(moreButton, "the more button")
        verify(moreButton.visible)
        function openMenu() {
            mouseClick(moreButton)
            verify(!moreButton.enabled)
            var rows = []
            tryVerify(function () {
                rows = findChildrenByText(window.contentItem)
                return rows.length === 2
            })
            tryVerify(function () { return rows[0].parent.parent.parent.parent.opacity === 1 })
            return rows
        }

        // The menu hangs off the window's content item and lists both hidden items, in order.
        var rows = openMenu()
        compare(rows[0].text, "Delete")
        compare(rows[1].text, "Disabled")
        verify(!rows[1].enabled)
        // A click beside the menu closes it; the button takes clicks again once the menu has
        // faded out.
        mouseClick(window.contentItem, 10, window.contentItem.height - 10)
        tryVerify(function () { return findChildrenByText(window.contentItem).length === 0 })
        tryVerify(function () { return moreButton.enabled })
        compare(log, [])

        rows = openMenu()
        verify(rows[0].height > 0)
        mouseClick(rows[1])
        compare(log, [])
        mouseClick(rows[0])
        compare(log, ["delete"])
        tryVerify(function () { return findChildrenByText(window.contentItem).length === 0 })
        tryVerify(function () { return moreButton.enabled })
    }

    function findChildrenByText(item) {
        var result = []
        if (!item)
            return result
        if (item.selected !== undefined && item.textItem !== undefined && item.style !== undefined
                && (item.text === "Delete" || item.text === "Disabled"))
            result.push(item)
        var children = item.children
        for (var i = 0; children && i < children.length; ++i)
            result = result.concat(findChildrenByText(children[i]))
        return result
    }
}
