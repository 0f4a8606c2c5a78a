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
        var path = artefact("navigation.png")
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
