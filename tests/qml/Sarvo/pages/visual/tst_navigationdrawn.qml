import QtQuick
import QtTest
import Sarvo 4.0

// An application window with a navigation, a pushed page and its navigation bar as a window
// system really draws it (Xvfb); the screenshot is kept in $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "NavigationDrawn"
    when: windowShown

    // Documents declared here, outside the window, reach the window's sizing through these,
    // as an application's documents reach it by name.
    property var app: null
    function dp(value) { return app ? app.dp(value) : value }
    function sp(value) { return app ? app.sp(value) : value }
    function px(value) { return app ? app.px(value) : value }

    Component {
        id: pageComponent

        AppPage {
            rightBarItem: IconButtonBarItem { iconType: IconType.plus }

            Rectangle {
                objectName: "pageContent"
                anchors.fill: parent
                color: "#ffeb3b"
            }
        }
    }

    Component {
        id: appComponent

        App {
            property alias navigation: navigation
            shutdownAppWithEscapeKeyEnabled: false
            storeWindowGeometry: false
            width: 800
            height: 500

            Navigation {
                id: navigation

                NavigationItem {
                    title: "Worklogs"
                    iconType: IconType.clocko
                    NavigationStack { AppPage { title: "Worklogs" } }
                }
                NavigationItem {
                    title: "Search"
                    iconType: IconType.search
                    NavigationStack { AppPage { title: "Search" } }
                }
            }
        }
    }

    Component {
        id: splitAppComponent

        App {
            property alias stack: stack
            shutdownAppWithEscapeKeyEnabled: false
            storeWindowGeometry: false
            width: 800
            height: 500

            NavigationStack {
                id: stack
                splitView: true
                AppPage { title: "Issues" }
            }
        }
    }

    function artefact(name) {
        var dir = system.env.SARVO_TEST_ARTEFACTS
        return dir ? dir + "/" + name : ""
    }

    function colourAt(image, item, x, y, root) {
        var point = item.mapToItem(root, x, y)
        return Qt.rgba(image.red(point.x, point.y) / 255, image.green(point.x, point.y) / 255,
                       image.blue(point.x, point.y) / 255, 1)
    }

    function near(a, b) {
        return Math.abs(a.r - b.r) < 0.02 && Math.abs(a.g - b.g) < 0.02
                && Math.abs(a.b - b.b) < 0.02
    }

    // Pixels as light as the bar's items (title, glyphs) within a rectangle of an item.
    function lightPixels(image, item, root, left, top, width, height) {
        var count = 0
        for (var x = left; x < left + width; ++x) {
            for (var y = top; y < top + height; ++y) {
                var c = colourAt(image, item, x, y, root)
                if (c.r > 0.85 && c.g > 0.85 && c.b > 0.85)
                    ++count
            }
        }
        return count
    }

    // A root page has no way back: left of its title the bar shows nothing but its colour.
    function test_rootPageBarHasNoBackButton() {
        app = createTemporaryObject(appComponent, testCase)
        verify(app)
        tryVerify(function () { return app.visible && app.isCompleted })
        var navigation = app.navigation
        var stack = navigation.currentNavigationItem.navigationStack
        tryCompare(navigation.tabs, "x", navigation.drawer.width)
        var bar = stack.navigationBar
        var page = stack.currentPage
        verify(!bar.backButtonVisible)
        // The title is laid out on a later turn of the event loop.
        tryVerify(function () { return page.titleItem.width > 0 })
        waitForRendering(app.contentItem)

        var root = app.contentItem
        var image = grabImage(root)
        var path = artefact("navigation-root.png")
        if (path)
            image.save(path)

        verify(lightPixels(image, page.titleItem, root, 0, 0, page.titleItem.width,
                           page.titleItem.height) > 10, "title drawn")
        // Without its title the bar shows nothing but its colour: no back glyph anywhere.
        page.title = ""
        image = grabImage(root)
        verify(near(colourAt(image, bar, bar.width / 2, bar.height / 2, root),
                    Theme.navigationBar.backgroundColor), "bar background")
        compare(lightPixels(image, bar, root, 0, 0, Math.floor(bar.width),
                            Math.floor(bar.height) - 1), 0)
    }

    // The bar beside the split view's left column is empty while only the first page is on
    // the stack: no title, no back button.
    function test_splitViewEmptyBar() {
        app = createTemporaryObject(splitAppComponent, testCase)
        verify(app)
        tryVerify(function () { return app.visible && app.isCompleted })
        var stack = app.stack
        verify(stack.splitViewActive)
        var bar = stack.navigationBar
        verify(bar.visible)
        verify(!bar.backButtonVisible)
        tryVerify(function () { return bar.width > 0 })

        var root = app.contentItem
        var image = grabImage(root)
        var path = artefact("navigation-split.png")
        if (path)
            image.save(path)

        verify(near(colourAt(image, bar, bar.width / 2, bar.height / 2, root),
                    Theme.navigationBar.backgroundColor), "bar background")
        compare(lightPixels(image, bar, root, 0, 0, Math.floor(bar.width),
                            Math.floor(bar.height) - 1), 0)
    }

    function test_pushedPageWithBar() {
        app = createTemporaryObject(appComponent, testCase)
        verify(app)
        tryVerify(function () { return app.visible && app.isCompleted })
        var navigation = app.navigation
        var stack = navigation.currentNavigationItem.navigationStack
        verify(stack)
        stack.push(pageComponent, { title: "Issue ABC-1" })
        tryCompare(stack, "transitioning", false)
        var page = stack.currentPage
        var bar = stack.navigationBar
        // The fixed desktop drawer lies beside the content.
        verify(navigation.drawerInline)
        verify(navigation.drawer.isOpen)
        tryCompare(navigation.tabs, "x", navigation.drawer.width)
        wait(350)

        var root = app.contentItem
        var image = grabImage(root)
        var path = artefact("navigation-pushed.png")
        if (path)
            image.save(path)

        // The bar in its colour, the page below it in its own.
        verify(near(colourAt(image, bar, 2, bar.height / 2, root),
                    Theme.navigationBar.backgroundColor), "bar background")
        verify(near(colourAt(image, page, page.width / 2, page.height - 5, root),
                    Qt.rgba(1, 0xeb / 255, 0x3b / 255, 1)), "page content")
        // The drawer in the drawer colour.
        verify(near(colourAt(image, navigation.drawer, navigation.drawer.width / 2,
                             navigation.drawer.height - 5, root),
                    Theme.navigationAppDrawer.backgroundColor), "drawer background")

        // Title, back glyph and right item are drawn in the bar's light colours.
        function lightPixelsIn(item) {
            var count = 0
            for (var x = 0; x < item.width; ++x) {
                for (var y = 0; y < item.height; ++y) {
                    var c = colourAt(image, item, x, y, root)
                    if (c.r > 0.85 && c.g > 0.85 && c.b > 0.85)
                        ++count
                }
            }
            return count
        }
        // The right item ends at the bar's right edge.
        var right = page.rightBarItem
        compare(right.mapToItem(bar, right.width, 0).x, bar.width)
        verify(right.width > right.contentWidth)
        verify(bar.backButtonVisible)
        verify(lightPixelsIn(page.titleItem) > 10, "title drawn")
        verify(lightPixelsIn(bar._content.backButton) > 5, "back glyph drawn")
        verify(lightPixelsIn(page.rightBarItem) > 5, "right item drawn")
        // The title sits centred in the bar.
        var titleCentre = page.titleItem.mapToItem(bar, page.titleItem.width / 2, 0).x
        verify(Math.abs(titleCentre - bar.width / 2) < 2, "centred title: " + titleCentre)
    }
}
