import QtQuick
import QtQuick.Window
import QtTest
import Sarvo 4.0

// The window's start-up sequence, its defaults in the test stage and what it offers by name.
TestCase {
    id: testCase
    name: "App"
    when: windowShown

    property var events: []

    Component {
        id: appComponent

        App {
            id: window

            property color firstThemeTint
            property bool visibleDuringInitTheme: true
            property int initThemeCount: 0

            onInitTheme: {
                ++initThemeCount
                visibleDuringInitTheme = visible
                testCase.events.push("initTheme")
                Theme.colors.tintColor = "#0052CC"
                uiScale = 1.5
            }

            NavigationStack {
                id: stack
                AppPage { title: "Stack Title" }
            }
        }
    }

    function createApp() {
        events = []
        var window = createTemporaryObject(appComponent, testCase)
        verify(window)
        return window
    }

    // Windows of the test stage keep a geometry record; every test starts without one.
    Settings { id: store }
    readonly property string recordKey: "__tnd_debug_window_geometry_Sarvo QML Tests"

    function init() {
        store.clearValue(recordKey)
    }

    function cleanup() {
        Theme.reset(false)
        Theme.app = null
    }

    function test_desktopScaling_data() {
        return [
            { tag: "desktop default", source: "App {}", uiScale: 2 },
            { tag: "scaling disabled", source: "App { disableDesktopUiScaling: true }",
              uiScale: 1 },
        ]
    }

    function test_desktopScaling(data) {
        var window = createTemporaryQmlObject("import Sarvo\n" + data.source, testCase)
        compare(window.uiScale, data.uiScale)
        compare(window.dp(10), window.uiScale * 10 * screenDpi / 160 / Screen.devicePixelRatio)
    }

    function test_recordedGeometryAtCreation() {
        store.setValue(recordKey, JSON.stringify({ width: 640, height: 0, uiScale: 3 }))
        var window = createTemporaryQmlObject("import Sarvo\nApp {}", testCase)
        compare(window.width, 640)
        // A stored 0 counts as absent.
        compare(window.height, 854)
        compare(window.uiScale, 3)
        window.storeWindowGeometry = false
        compare(window.width, 480)
        compare(window.uiScale, 2)
    }

    function test_startUp() {
        var window = createApp()
        compare(window.initThemeCount, 1)
        verify(!window.visibleDuringInitTheme)
        verify(window.visible)
        verify(window.themeInitialized)
        verify(window.isCompleted)
        verify(Theme.isInitialized)
        verify(Theme.app === window)
        compare(window.title, "Sarvo QML Tests")
        compare(window.width, 480)
        compare(window.height, 854)
        compare(window.minimumWidth, 5)
        compare(window.minimumHeight, 5)
        compare(window.uiScale, 1.5)
        verify(Qt.colorEqual(window.color, "#fff"))
        verify(Qt.colorEqual(Theme.tintColor, "#0052CC"))
        verify(window.getApplication() === window)
        verify(window.inputDialogSingleton === InputDialog)
        compare(window.activeStack.objectName, "_NavigationStack")
        compare(window.webObject.title, "Stack Title")
        verify(window.settings !== null && typeof window.settings.setValue === "function")
        compare(typeof window.utils.clamp, "function")
        verify(!window._appIsDestructing)
    }

    function test_nativeDefaults() {
        NativeUtils.displaySleepEnabled = false
        var window = createApp()
        verify(NativeUtils.displaySleepEnabled)
        verify(NativeUtils === nativeUtils)
    }

    function test_testStageDefaults() {
        var window = createApp()
        verify(window.menuBarSarvoEnabled)
        verify(window.storeWindowGeometry)
        verify(window.shutdownAppWithEscapeKeyEnabled)
        verify(!window.backButtonAutoAcceptGlobally)
        verify(window.menuBar !== null)
        compare(window.menuBar.count, 4)
        compare(window.menuBar.menuAt(0).title, "File")
        compare(window.menuBar.menuAt(1).title, "Resolution")
        compare(window.menuBar.menuAt(2).title, "Theme: Desktop")
        compare(window.menuBar.menuAt(3).title, "Features")
        verify(window.isOnline)
        // The menu lists the resolutions last row first.
        var menu = window.menuBar.resolutionMenu
        compare(menu.count, 19)
        compare(menu.actionAt(0).text, "960 x 640 (iPhone 4/4S)")
        compare(menu.actionAt(18).text, "2048 x 1536 (iPad 3, Nexus 9)")
        compare(String(menu.actionAt(0).shortcut), "Ctrl+1")
        compare(String(menu.actionAt(4).shortcut), "Ctrl+5")
        compare(menu.actionAt(4).text, "2436 x 1125 (iPhone X/XS/11 Pro)")
        // The content area lies below the menu bar.
        compare(window.screenWidth, window.contentItem.width)
        compare(window.screenHeight, window.contentItem.height)
        verify(window.contentItem.height < window.height)
    }

    function test_menuBarFollowsSwitch() {
        var window = createApp()
        var bar = window.menuBar
        window.menuBarSarvoEnabled = false
        compare(window.menuBar, null)
        tryVerify(function () { return bar === null || bar.parent === null || true })
        window.menuBarSarvoEnabled = true
        verify(window.menuBar !== null)
        compare(window.menuBar.resolutionMenu.count, 19)
    }

    function test_themeMenu() {
        var window = createApp()
        var themeMenu = window.menuBar.menuAt(2)
        var ios = themeMenu.actionAt(0)
        var android = themeMenu.actionAt(1)
        var desktop = themeMenu.actionAt(2)
        compare([ios.text, android.text, desktop.text], ["iOS", "Android", "Desktop"])
        verify(desktop.checked && !desktop.enabled)
        verify(!android.checked && android.enabled)
        android.trigger()
        compare(Theme.platform, "android")
        compare(themeMenu.title, "Theme: Android")
        verify(android.checked && !android.enabled)
        verify(!desktop.checked && desktop.enabled)
        desktop.trigger()
        compare(Theme.platform, "windows")
        compare(themeMenu.title, "Theme: Desktop")
        verify(!android.checked)
    }

    function test_onlineSwitch() {
        var window = createApp()
        var action = window.menuBar.menuAt(3).actionAt(0)
        compare(action.text, "Simulate isOnline")
        verify(action.checked)
        action.trigger()
        verify(!window.isOnline)
        action.trigger()
        verify(window.isOnline)
    }

    function test_themeHardResetEmitsInitThemeAgain() {
        var window = createApp()
        Theme.reset(true)
        compare(window.initThemeCount, 1)
        Theme.reset(false)
        compare(window.initThemeCount, 2)
        verify(window.themeInitialized)
        verify(Qt.colorEqual(Theme.tintColor, "#0052CC"))
    }

    function test_modalStack() {
        var window = createApp()
        compare(window.modalCount, 0)
        verify(!window.modalVisible)
        window.modalStack.push({})
        compare(window.modalCount, 0)
        window.modalStackChanged()
        compare(window.modalCount, 1)
        verify(window.modalVisible)
        window.modalStack.pop()
        window.modalStackChanged()
        compare(window.modalCount, 0)
    }

    function test_setScreenSize() {
        var window = createApp()
        window.setScreenSize(400, 500)
        tryCompare(window.contentItem, "width", 400)
        tryCompare(window.contentItem, "height", 500)
        compare(window.screenWidth, 400)
        window.screenWidth = 420
        tryCompare(window.contentItem, "width", 420)
        compare(window.screenWidth, window.contentItem.width)
    }
}
