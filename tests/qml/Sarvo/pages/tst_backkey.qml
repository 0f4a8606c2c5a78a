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
        InputDialog.currentDialog = { isOpen: true }
        keyClick(Qt.Key_Back)
        InputDialog.currentDialog = null
        compare(app.stack.depth, 2)
        compare(events, [false])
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
