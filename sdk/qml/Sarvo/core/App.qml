import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQml
import SarvoInternal 4.0
import Sarvo 4.0 as Sarvo
import "../styles"

// The top-level window of an application and the root of its main document. It lets the
// application restyle the theme before the first frame, keeps the modal overlays' stack,
// offers the desktop debug menu and keeps size, position, scale and theme across runs.
ApplicationWindow {
    id: app

    // Public interface
    property real screenWidth: contentItem.width
    property real screenHeight: contentItem.height
    property bool menuBarSarvoEnabled: _systemAvailable() && system.desktopPlatform
                                       && !system.publishBuild
                                       && !system.isPlatform(System.Wasm)
    property bool storeWindowGeometry: menuBarSarvoEnabled
    property bool disableDesktopUiScaling: false
    property var modalStack: []
    readonly property int modalCount: modalStack.length
    readonly property bool modalVisible: modalStack.length > 0
    property Sarvo.NavigationStack activeStack: null
    property var inputDialogSingleton: Sarvo.InputDialog
    property bool themeInitialized: false
    property bool isCompleted: false
    property bool _appIsDestructing: false

    readonly property alias settings: appItem.settings
    readonly property alias utils: appItem.utils
    property alias backButtonAutoAcceptGlobally: appItem.backButtonAutoAcceptGlobally
    property alias shutdownAppWithEscapeKeyEnabled: appItem.shutdownAppWithEscapeKeyEnabled
    readonly property alias tablet: appItem.tablet
    readonly property alias portrait: appItem.portrait
    readonly property alias landscape: appItem.landscape
    readonly property alias widthInInches: appItem.widthInInches
    readonly property alias heightInInches: appItem.heightInInches
    readonly property alias diameterInInches: appItem.diameterInInches
    readonly property alias isOnline: appItem.isOnline
    property alias uiScale: appItem.uiScale
    property alias spScale: appItem.spScale
    property alias dpScale: appItem.dpScale
    property alias keyboardVisible: appItem.keyboardVisible
    property alias keyboardHeight: appItem.keyboardHeight
    property alias webObjects: appItem.webObjects
    readonly property alias webObject: appItem.webObject

    signal initTheme
    signal applicationPaused
    signal applicationResumed
    signal backButtonPressedGlobally(var event)
    signal keyPressedGlobally(var event)

    function getApplication() { return app }
    function dp(value) { return appItem.dp(value) }
    function sp(value) { return appItem.sp(value) }
    function px(value) { return appItem.px(value) }
    function pixelToInches(pixel) { return appItem.pixelToInches(pixel) }
    function physicalPixels(pixel) { return appItem.physicalPixels(pixel) }

    function setScreenSize(newWidth, newHeight) {
        if (!(_systemAvailable() && system.desktopPlatform)) {
            console.debug("Changing the screen size is only possible on desktop platforms.")
            return
        }
        newWidth += width - contentItem.width
        newHeight += height - contentItem.height
        var target = appItem.targetForResolutionChanges ? appItem.targetForResolutionChanges
                                                        : appItem
        target.width = newWidth
        target.height = newHeight
        _bindScreenSize()
    }

    function doInitTheme() {
        if (themeInitialized)
            return
        var platform = _storedValue("platform")
        if (platform)
            Theme.platform = platform
        if (_isRealPlatform(System.IOS))
            Theme.colors.statusBarStyle = Theme.colors.statusBarStyleBlack
        if (_nativeUtilsAvailable()) {
            nativeUtils.setWindowColor(color)
            nativeUtils.displaySleepEnabled = true
            nativeUtils.setStatusBarTapEnabled(true)
        }
        Theme.app = app
        initTheme()
        _showPending = true
        if (_isRealPlatform(System.IOS))
            visibility = Window.FullScreen
        else if (_isRealPlatform(System.Android))
            visibility = Window.Maximized
        else
            visible = true
        themeInitialized = true
    }

    title: {
        var configured = _systemAvailable() ? system.getConfigValue("title") : undefined
        return configured ? String(configured) : "No Title Set In ConfigFile"
    }
    width: _storedLength("width", 480)
    height: _storedLength("height", 854)
    visible: false
    visibility: Window.Hidden
    minimumWidth: 5
    minimumHeight: 5
    flags: Qt.Window | Qt.WindowFullscreenButtonHint | Qt.WindowTitleHint
           | Qt.WindowSystemMenuHint | Qt.WindowMinMaxButtonsHint | Qt.WindowCloseButtonHint
    color: Theme.isIos ? "#000" : "#fff"
    menuBar: null

    // Internals
    function _systemAvailable() {
        return typeof system !== "undefined" && system !== null
    }

    function _nativeUtilsAvailable() {
        return typeof nativeUtils !== "undefined" && nativeUtils !== null
    }

    function _isRealPlatform(platform) {
        return _systemAvailable() && system.platform === platform
    }

    // The record may stem from another screen set-up, an older version or a damaged
    // database: a value the window cannot live with (a size of 0 or larger than the whole
    // desktop, a scale that hides or explodes the content, a theme no style exists for)
    // counts as absent, so that the default takes its place.
    readonly property var _themePlatforms: ["android", "ios", "winphone", "linux", "osx",
                                             "windows", "wasm"]

    function _isNumberWithin(value, lowest, highest) {
        return typeof value === "number" && isFinite(value) && value >= lowest
                && value <= highest
    }

    function _largestLength(name) {
        var desktop = name === "width" ? Screen.desktopAvailableWidth
                                       : Screen.desktopAvailableHeight
        return desktop > 0 ? desktop : 16384
    }

    function _storedValue(name) {
        if (!storeWindowGeometry)
            return undefined
        var value = appItem.debugWindowGeometry[name]
        var usable
        if (name === "width")
            usable = _isNumberWithin(value, minimumWidth, _largestLength("width"))
        else if (name === "height")
            usable = _isNumberWithin(value, minimumHeight, _largestLength("height"))
        else if (name === "uiScale")
            usable = _isNumberWithin(value, 0.1, 10)
        else if (name === "x" || name === "y")
            usable = typeof value === "number" && isFinite(value)
        else if (name === "platform")
            usable = _themePlatforms.indexOf(value) >= 0
        else
            usable = value !== undefined && value !== null
        return usable ? value : undefined
    }

    function _storedLength(name, fallback) {
        var stored = _storedValue(name)
        return stored !== undefined ? stored : fallback
    }

    function _defaultUiScale() {
        var stored = _storedValue("uiScale")
        if (stored !== undefined)
            return stored
        return _systemAvailable() && system.desktopPlatform && !disableDesktopUiScaling ? 2 : 1
    }

    // A window restored where no screen is any longer (a screen was unplugged, the
    // arrangement changed) could never be reached: it is moved onto the nearest screen.
    // On a screen means that its top edge lies on one and enough of it to grab it shows.
    function _onScreenPosition(left, top) {
        var screens = Qt.application.screens // qmllint disable type
        if (!screens || screens.length === 0)
            return { x: left, y: top }
        var grip = 64
        var nearest = null
        var nearestDistance = Infinity
        for (var i = 0; i < screens.length; ++i) {
            var s = screens[i]
            var right = s.virtualX + s.width
            var bottom = s.virtualY + s.height
            var overlap = Math.min(left + width, right) - Math.max(left, s.virtualX)
            if (top >= s.virtualY && top <= bottom - Math.min(height, grip)
                    && overlap >= Math.min(width, grip))
                return { x: left, y: top }
            var dx = Math.max(s.virtualX - (left + width), left - right, 0)
            var dy = Math.max(s.virtualY - (top + height), top - bottom, 0)
            // hypot, not the sum of squares: a record far out (1e300) would overflow that to
            // Infinity for every screen, and none would be nearest.
            var distance = Math.hypot(dx, dy)
            if (nearest === null || distance < nearestDistance) {
                nearestDistance = distance
                nearest = s
            }
        }
        return {
            x: Math.min(Math.max(left, nearest.virtualX),
                        Math.max(nearest.virtualX, nearest.virtualX + nearest.width - width)),
            y: Math.min(Math.max(top, nearest.virtualY),
                        Math.max(nearest.virtualY, nearest.virtualY + nearest.height - height))
        }
    }

    function _bindScreenSize() {
        screenWidth = Qt.binding(function () { return app.contentItem.width })
        screenHeight = Qt.binding(function () { return app.contentItem.height })
    }

    function _screenSizeAssigned() {
        if (screenWidth === contentItem.width && screenHeight === contentItem.height)
            return
        if (!isCompleted) {
            contentItem.implicitWidth = screenWidth
            contentItem.implicitHeight = screenHeight
            _bindScreenSize()
            return
        }
        setScreenSize(screenWidth, screenHeight)
    }

    function _updateMenuBar() {
        if (menuBarSarvoEnabled && !menuBar) {
            menuBar = debugMenuBarComponent.createObject(app)
        } else if (!menuBarSarvoEnabled && menuBar) {
            var old = menuBar
            menuBar = null
            old.destroy()
        }
    }

    function _sizeChanged() {
        if (!storeTimer.running && storeWindowGeometry)
            Qt.callLater(_restartStoreTimer) // qmllint disable type
    }

    function _restartStoreTimer() {
        storeTimer.restart()
    }

    function _storeX() {
        appItem.storeDebugWindowGeometry({ "x": x })
    }

    function _storeY() {
        appItem.storeDebugWindowGeometry({ "y": y })
    }

    function _restoreResolution() {
        var index = appItem.debugWindowGeometry.activeResolutionItem
        if (index === undefined || index === null)
            return
        var position = appItem.resolutionMenuItems.length - 1 - index
        if (!menuBar || !menuBar.resolutionMenu || position < 0
                || menuBar.resolutionMenu.count <= position)
            return
        var action = menuBar.resolutionMenu.actionAt(position)
        if (action)
            action.triggered(null)
    }

    property bool _showPending: false

    function _followTheme() {
        if (visibility !== Window.Minimized && visibility !== Window.Hidden)
            Theme.app = app
    }

    function _chooseThemePlatform(platform) {
        Theme.platform = platform
        appItem.storeDebugWindowGeometry({ platform: platform })
    }

    onScreenWidthChanged: _screenSizeAssigned()
    onScreenHeightChanged: _screenSizeAssigned()
    onColorChanged: {
        if (_nativeUtilsAvailable())
            nativeUtils.setWindowColor(color)
    }
    onMenuBarSarvoEnabledChanged: _updateMenuBar()
    onWidthChanged: _sizeChanged()
    onHeightChanged: _sizeChanged()
    onXChanged: {
        if (!storeTimer.running && storeWindowGeometry)
            Qt.callLater(_storeX) // qmllint disable type
    }
    onYChanged: {
        if (!storeTimer.running && storeWindowGeometry)
            Qt.callLater(_storeY) // qmllint disable type
    }
    onVisibilityChanged: {
        // Showing the window at start-up is no choice of the user's; the window system may
        // announce it only after the start-up sequence has ended.
        var shownAtStartUp = _showPending
        _showPending = false
        if (themeInitialized && storeWindowGeometry && !shownAtStartUp)
            appItem.storeDebugWindowGeometry({ visibility: app.visibility })
        _followTheme()
    }
    onWindowStateChanged: windowState => {
        if (windowState !== Qt.WindowMinimized)
            Theme.app = app
    }

    Component.onCompleted: {
        _updateMenuBar()
        doInitTheme()

        var children = contentItem.children
        for (var i = 0; i < children.length; ++i) {
            if (children[i] && children[i].objectName === "_NavigationStack") {
                activeStack = children[i]
                break
            }
        }

        isCompleted = true

        if (storeWindowGeometry) {
            var record = appItem.debugWindowGeometry
            if (record.visibility === Window.Maximized || record.visibility === Window.FullScreen) {
                visibility = record.visibility
                return
            }
            if (!appItem.fullscreen) {
                var storedX = _storedValue("x")
                var storedY = _storedValue("y")
                if (storedX !== undefined || storedY !== undefined) {
                    var position = _onScreenPosition(storedX !== undefined ? storedX : x,
                                                     storedY !== undefined ? storedY : y)
                    x = position.x
                    y = position.y
                }
            }
            resolutionRestoreTimer.start()
            // The record also holds the geometry the window started with, even when the
            // window system leaves it unchanged.
            _sizeChanged()
            Qt.callLater(_storeX)
            Qt.callLater(_storeY)
        }
    }

    Component.onDestruction: _appIsDestructing = true

    AppItem {
        id: appItem

        uiScale: app._defaultUiScale()
        restoreWindowGeometry: app.storeWindowGeometry
        targetForResolutionChanges: app

        onApplicationPaused: app.applicationPaused()
        onApplicationResumed: app.applicationResumed()
        onBackButtonPressedGlobally: event => app.backButtonPressedGlobally(event)
        onKeyPressedGlobally: event => app.keyPressedGlobally(event)
    }

    Connections {
        target: Theme
        function onDidReset() { app.initTheme() }
    }

    Timer {
        id: storeTimer
        interval: 200
        onTriggered: {
            appItem.storeDebugWindowGeometry({ width: app.width, height: app.height,
                                               uiScale: appItem.uiScale })
        }
    }

    Timer {
        id: resolutionRestoreTimer
        interval: 100
        onTriggered: app._restoreResolution()
    }

    Component {
        id: debugMenuBarComponent

        MenuBar {
            id: debugMenuBar

            property alias resolutionMenu: resolutionMenu

            Menu {
                id: fileMenu
                title: "File"

                Action {
                    text: "Quit"
                    shortcut: appItem.shutdownAppWithEscapeKeyEnabled ? "Esc" : ""
                    onTriggered: Qt.quit()
                }

                Component.onCompleted: {
                    if (app._isRealPlatform(System.Mac))
                        debugMenuBar.removeMenu(fileMenu)
                }
            }

            Menu {
                id: resolutionMenu
                title: "Resolution"

                Instantiator {
                    model: appItem.resolutionMenuItems
                    delegate: appItem.resolutionMenuItemComponent
                    onObjectAdded: (index, object) => resolutionMenu.insertAction(0, object)
                    onObjectRemoved: (index, object) => resolutionMenu.removeAction(object)
                }
            }

            Menu {
                title: "Theme: " + (Theme.isIos ? "iOS" : Theme.isAndroid ? "Android"
                                                                         : "Desktop")

                Action {
                    text: "iOS"
                    shortcut: "Ctrl+i"
                    checkable: true
                    checked: Theme.isIos
                    enabled: !checked
                    // Only the user's choice counts: a theme reset that checks an entry
                    // must not set a platform of its own.
                    onTriggered: {
                        app._chooseThemePlatform("ios")
                        checked = Qt.binding(function () { return Theme.isIos })
                    }
                }
                Action {
                    text: "Android"
                    shortcut: "Ctrl+a"
                    checkable: true
                    checked: Theme.isAndroid
                    enabled: !checked
                    // Only the user's choice counts: a theme reset that checks an entry
                    // must not set a platform of its own.
                    onTriggered: {
                        app._chooseThemePlatform("android")
                        checked = Qt.binding(function () { return Theme.isAndroid })
                    }
                }
                Action {
                    text: "Desktop"
                    shortcut: "Ctrl+d"
                    checkable: true
                    checked: Theme.isDesktop
                    enabled: !checked
                    // Only the user's choice counts: a theme reset that checks an entry
                    // must not set a platform of its own.
                    onTriggered: {
                        app._chooseThemePlatform("windows")
                        checked = Qt.binding(function () { return Theme.isDesktop })
                    }
                }
            }

            Menu {
                title: "Features"

                Action {
                    id: simulateOnlineAction
                    text: "Simulate isOnline"
                    checkable: true
                    onCheckedChanged: appItem.simulateIsOnline = simulateOnlineAction.checked
                    Component.onCompleted: checked = appItem.simulateIsOnline
                }
            }
        }
    }
}
