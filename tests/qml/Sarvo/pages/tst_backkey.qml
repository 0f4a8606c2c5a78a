import QtQuick
import QtQuick.Window
import QtTest
import Sarvo 4.0

// The back key as the window delivers it: real key presses to a real App window, taken by
// the visible stack, the tab control or the drawer, and left alone while an overlay is open.
TestCase {
    id: testCase
    name: "BackKey"
    when: windowShown

    property var events: []

    Component {
        id: pageComponent
        AppPage {}
    }

    Component {
        id: stackAppComponent

        App {
            id: app
            property alias stack: stack
            shutdownAppWithEscapeKeyEnabled: false
            storeWindowGeometry: false

            NavigationStack {
                id: stack
                AppPage { title: "Home" }
            }
        }
    }

    Component {
        id: navigationAppComponent

        App {
            property alias navigation: navigation
            shutdownAppWithEscapeKeyEnabled: false
            storeWindowGeometry: false

            Navigation {
                id: navigation
                navigationMode: navigationModeTabs

                NavigationItem {
                    title: "One"
                    NavigationStack { AppPage { title: "One" } }
                }
                NavigationItem {
                    title: "Two"
                    NavigationStack { AppPage { title: "Two" } }
                }
                NavigationItem {
                    title: "Three"
                    NavigationStack { AppPage { title: "Three" } }
                }
            }
        }
    }

    Component {
        id: drawerAppComponent

        App {
            property alias navigation: navigation
            property alias overlay: overlay
            shutdownAppWithEscapeKeyEnabled: false
            storeWindowGeometry: false
            // Portrait: the drawer lies over the content and closes.
            width: 400
            height: 700

            Navigation {
                id: navigation
                navigationMode: navigationModeDrawer

                NavigationItem {
                    title: "One"
                    NavigationStack { AppPage { title: "One" } }
                }
            }

            AppOverlay {
                id: overlay
                Rectangle { width: 100; height: 100; color: "red" }
            }
        }
    }

    function createApp(component) {
        var app = createTemporaryObject(component, testCase)
        verify(app)
        app.requestActivate()
        tryVerify(function () { return app.active }, 5000, "the window takes the focus")
        events = []
        app.backButtonPressedGlobally.connect(function (event) {
            testCase.events.push(event.accepted)
        })
        return app
    }

    function pushPage(stack, title, extra) {
        var options = { title: title }
        for (var key in extra)
            options[key] = extra[key]
        stack.push(pageComponent, options)
        tryCompare(stack, "transitioning", false)
    }

    function test_backKeyPops() {
        var app = createApp(stackAppComponent)
        compare(app.activeStack, app.stack)
        pushPage(app.stack, "Detail")
        compare(app.stack.depth, 2)
        compare(app.webObject.title, "Detail")
        keyClick(Qt.Key_Back)
        tryCompare(app.stack, "depth", 1)
        compare(events, [true])
        compare(app.webObject.title, "Home")
        // On the first page the key stays with the window.
        keyClick(Qt.Key_Back)
        compare(app.stack.depth, 1)
        compare(events, [true, false])
    }

    function test_escapeIsNoBackKey() {
        var app = createApp(stackAppComponent)
        pushPage(app.stack, "Detail")
        keyClick(Qt.Key_Escape)
        compare(app.stack.depth, 2)
        compare(events, [])
    }

    function test_backNavigationDisabled() {
        var app = createApp(stackAppComponent)
        pushPage(app.stack, "Locked", { backNavigationEnabled: false })
        keyClick(Qt.Key_Back)
        compare(app.stack.depth, 2)
        // Taken, so that the key cannot close the application.
        compare(events, [true])
    }

    function test_openOverlayKeepsTheKey() {
        var app = createApp(stackAppComponent)
        pushPage(app.stack, "Detail")
        app.modalStack.push({})
        app.modalStackChanged()
        keyClick(Qt.Key_Back)
        compare(app.stack.depth, 2)
        compare(events, [false])
        app.modalStack.pop()
        app.modalStackChanged()
        keyClick(Qt.Key_Back)
        tryCompare(app.stack, "depth", 1)
    }

    function test_openInputDialogKeepsTheKey() {
        var app = createApp(stackAppComponent)
        pushPage(app.stack, "Detail")
        // An open dialog of the input-dialog singleton.
        var dialog = Qt.createQmlObject("import Sarvo 4.0; Dialog {}", app)
        dialog.isOpen = true
        InputDialog.currentDialog = dialog
        keyClick(Qt.Key_Back)
        InputDialog.currentDialog = null
        dialog.destroy()
        compare(app.stack.depth, 2)
        compare(events, [false])
    }

    // What a dialog or picture viewer is opened in: nothing (no window), or an item that is
    // hidden. Either way it shows nothing.
    function unseenParent(app, where) {
        return where === "hidden"
                ? Qt.createQmlObject("import QtQuick; Item { visible: false }", app.contentItem)
                : null
    }

    function openUnseen(app, kind, where) {
        var parent = unseenParent(app, where)
        if (kind === "viewer") {
            PictureViewer.show(parent, "")
            verify(PictureViewer.isOpen)
        } else {
            InputDialog.confirm(parent, "Sure?", function () {})
            verify(InputDialog.currentDialog && InputDialog.currentDialog.isOpen)
        }
    }

    function closeUnseen(kind) {
        if (kind === "viewer")
            PictureViewer.close()
        else
            InputDialog.close()
        verify(!PictureViewer.isOpen)
        verify(InputDialog.currentDialog === null)
    }

    function test_unseenOverlayLeavesTheKey_data() {
        var rows = []
        var kinds = ["viewer", "dialog"]
        var places = ["none", "hidden"]
        var apps = ["stack", "tabs"]
        for (var k = 0; k < kinds.length; ++k) {
            for (var p = 0; p < places.length; ++p) {
                for (var a = 0; a < apps.length; ++a) {
                    rows.push({ tag: kinds[k] + (places[p] === "none" ? " without a window"
                                                                      : " in a hidden item")
                                     + ", " + apps[a],
                                kind: kinds[k], where: places[p], app: apps[a] })
                }
            }
        }
        return rows
    }

    function test_unseenOverlayLeavesTheKey(data) {
        if (data.app === "stack") {
            var app = createApp(stackAppComponent)
            pushPage(app.stack, "Detail")
            openUnseen(app, data.kind, data.where)
            keyClick(Qt.Key_Back)
            closeUnseen(data.kind)
            tryCompare(app.stack, "depth", 1)
        } else {
            var tabsApp = createApp(navigationAppComponent)
            tabsApp.navigation.currentIndex = 1
            openUnseen(tabsApp, data.kind, data.where)
            keyClick(Qt.Key_Back)
            closeUnseen(data.kind)
            compare(tabsApp.navigation.currentIndex, 0)
        }
        compare(events, [true])
    }

    // The same, shown in the window: it keeps the key.
    function test_shownViewerKeepsTheKey() {
        var app = createApp(stackAppComponent)
        pushPage(app.stack, "Detail")
        PictureViewer.show(app, "")
        keyClick(Qt.Key_Back)
        compare(app.stack.depth, 2)
        verify(!PictureViewer.isOpen)
        compare(events, [true])
    }

    // Whatever is opened above an open drawer takes the key first; the next press closes
    // the drawer.
    function test_overlayAboveDrawerClosesFirst_data() {
        return [ { tag: "overlay" }, { tag: "dialog" }, { tag: "picture viewer" } ]
    }

    function test_overlayAboveDrawerClosesFirst(data) {
        var app = createApp(drawerAppComponent)
        var drawer = app.navigation.drawer
        verify(!app.navigation.drawerFixed)
        drawer.open()
        verify(drawer.isOpen)
        var isOpen
        if (data.tag === "overlay") {
            app.overlay.open()
            tryVerify(function () { return app.overlay.isOpen })
            isOpen = function () { return app.overlay.isOpen || app.overlay.visible }
        } else if (data.tag === "dialog") {
            InputDialog.confirm(app, "Sure?", function () {})
            isOpen = function () { return !!InputDialog.currentDialog }
        } else {
            PictureViewer.show(app, "")
            isOpen = function () { return PictureViewer.isOpen }
        }
        verify(isOpen())
        keyClick(Qt.Key_Back)
        tryVerify(function () { return !isOpen() })
        tryCompare(app, "modalCount", 0)
        verify(drawer.isOpen)
        keyClick(Qt.Key_Back)
        verify(!drawer.isOpen)
        compare(events, [true, true])
    }

    function test_tabsGoBackToTheFirstTab() {
        var app = createApp(navigationAppComponent)
        var navigation = app.navigation
        compare(navigation.currentIndex, 0)
        navigation.currentIndex = 2
        var stack = navigation.currentNavigationItem.navigationStack
        pushPage(stack, "Deeper")
        // The stack goes back first...
        keyClick(Qt.Key_Back)
        tryCompare(stack, "depth", 1)
        compare(navigation.currentIndex, 2)
        // ...then the tab control returns to the first tab...
        keyClick(Qt.Key_Back)
        compare(navigation.currentIndex, 0)
        // ...and on the first tab the key is left to the window.
        keyClick(Qt.Key_Back)
        compare(navigation.currentIndex, 0)
        compare(events, [true, true, false])
    }

    function test_tabsKeepTheKeyWhileAnOverlayIsOpen() {
        var app = createApp(navigationAppComponent)
        var navigation = app.navigation
        navigation.currentIndex = 1
        app.modalStack.push({})
        app.modalStackChanged()
        keyClick(Qt.Key_Back)
        compare(navigation.currentIndex, 1)
        compare(events, [false])
        app.modalStack.pop()
        app.modalStackChanged()
    }

    function test_disabledFirstTab() {
        var app = createApp(navigationAppComponent)
        var navigation = app.navigation
        navigation.currentIndex = 1
        navigation.getNavigationItem(0).enabled = false
        keyClick(Qt.Key_Back)
        compare(navigation.currentIndex, 1)
        compare(events, [true])
    }
}
