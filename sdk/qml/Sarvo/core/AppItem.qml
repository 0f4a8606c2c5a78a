import QtQuick
import QtQuick.Controls
import QtQuick.Window
import SarvoInternal 4.0

// What every application needs beside its window: sizing, settings, global keys, pause and
// resume, the online flag, the on-screen keyboard, the desktop resolution simulator and the
// window-geometry record. The window creates one; it lies above the window's other content.
Item {
    id: appItem

    z: 1000

    width: _targetLength("width")
    height: _targetLength("height")

    // Public interface
    property string scaleMode: "letterbox"
    property bool backButtonAutoAcceptGlobally: false
    property var activeScene
    property bool activeSceneFocusForcingEnabled: true
    property bool resolutionChangingWithKeysEnabled: _systemAvailable() && system.desktopPlatform
    property bool shutdownAppWithEscapeKeyEnabled: _systemAvailable() && !system.publishBuild
                                                   && system.desktopPlatform
    property var targetForResolutionChanges
    property bool fullscreen: !(_systemAvailable() && system.desktopPlatform)
    property bool maximized: false
    property bool displayFpsEnabled: false
    property alias displayFpsColor: fpsDisplay.color

    readonly property alias settings: settingsObject
    readonly property alias utils: utilsObject

    property alias tablet: densityHelper.tablet
    property alias portrait: densityHelper.portrait
    property alias landscape: densityHelper.landscape
    property alias widthInInches: densityHelper.widthInInches
    property alias heightInInches: densityHelper.heightInInches
    property alias diameterInInches: densityHelper.diameterInInches
    property alias uiScale: densityHelper.uiScale
    property alias spScale: densityHelper.spScale
    property alias dpScale: densityHelper.dpScale

    readonly property bool isOnline: _mobilePlatform()
                                     ? (_nativeUtilsAvailable()
                                        && nativeUtils.connectionType !== "none"
                                        && nativeUtils.connectionType !== "unknown")
                                     : simulateIsOnline
    property bool simulateIsOnline: true

    property bool keyboardVisible: false
    property real keyboardHeight: 0

    property list<QtObject> webObjects
    readonly property alias webObject: webObjectInstance

    signal backButtonPressedGlobally(var event)
    signal keyPressedGlobally(var event)
    signal applicationPaused
    signal applicationResumed

    function dp(value) { return densityHelper.dp(value) }
    function sp(value) { return densityHelper.sp(value) }
    function px(value) { return densityHelper.px(value) }
    function pixelToInches(pixel) { return densityHelper.pixelToInches(pixel) }
    function physicalPixels(pixel) { return densityHelper.physicalPixels(pixel) }

    // Internal interface, used by the window
    readonly property var resolutionMenuItems: [
        { title: "2048 x 1536 (iPad 3, Nexus 9)", w: 2048, h: 1536, dppx: 3, dpi: 281 },
        { title: "1280 x 800 (Nexus 7, Galaxy Tab 4)", w: 1280, h: 800, dppx: 1.325, dpi: 216 },
        { title: "1024 x 768 (iPad 1, iPad 2)", w: 1024, h: 768, dppx: 1, dpi: 132 },
        { title: "2960 x 1440 (Galaxy Note/S 9, Pixel 3 XL)", w: 2960, h: 1440, dppx: 3,
          dpi: 440 },
        { title: "2560 x 1440 (Galaxy S8, Pixel 1/2 XL, Nexus 6P)", w: 2560, h: 1440, dppx: 3,
          dpi: 518 },
        { title: "1920 x 1080 (Nexus 5, Galaxy S5)", w: 1920, h: 1080, dppx: 3, dpi: 445 },
        { title: "3120 x 1440 (Pixel 6 Pro)", w: 3120, h: 1440, dppx: 2, dpi: 512 },
        { title: "2400 x 1080 (Pixel 6)", w: 2400, h: 1080, dppx: 2, dpi: 411 },
        { title: "1280 x 720 (HTC One Mini, Galaxy S3)", w: 1280, h: 720, dppx: 1, dpi: 306 },
        { title: "2778 x 1284 (iPhone 12 Pro Max/13 Pro Max)", w: 2778, h: 1284, dppx: 2,
          dpi: 458 },
        { title: "2688 x 1242 (iPhone XS Max/11 Pro Max)", w: 2688, h: 1242, dppx: 2,
          dpi: 458 },
        { title: "1792 x 828 (iPhone XR/11)", w: 1792, h: 828, dppx: 2, dpi: 326 },
        { title: "2532 x 1170 (iPhone 12/12 Pro/13/13 Pro)", w: 2532, h: 1170, dppx: 2,
          dpi: 460 },
        { title: "2340 x 1080 (iPhone 12 mini/13 mini)", w: 2340, h: 1080, dppx: 2, dpi: 476 },
        { title: "2436 x 1125 (iPhone X/XS/11 Pro)", w: 2436, h: 1125, dppx: 2, dpi: 458 },
        { title: "1334 x 750 (iPhone 6/6S/7/8)", w: 1334, h: 750, dppx: 2, dpi: 326 },
        { title: "1136 x 640 (iPhone 5/5S)", w: 1136, h: 640, dppx: 2, dpi: 326 },
        { title: "480 x 320 (iPhone 3GS)", w: 480, h: 320, dppx: 1, dpi: 163 },
        { title: "960 x 640 (iPhone 4/4S)", w: 960, h: 640, dppx: 2, dpi: 326 }
    ]
    property var activeResolutionMenuItem: null
    property Component resolutionMenuItemComponent: Action {
        id: resolutionAction

        property real windowScale: 1.0
        readonly property int resWidth: modelData.w
        readonly property int resHeight: modelData.h
        readonly property int scaledWidth: Math.round(resWidth * windowScale)
        readonly property int scaledHeight: Math.round(resHeight * windowScale)
        readonly property real dpiFactor: (modelData.dpi / screenDpi) * Screen.devicePixelRatio

        text: modelData.title
        checkable: true
        enabled: !appItem.maximized && !appItem.fullscreen
        checked: appItem.menuItemIsChecked(resolutionAction)
        shortcut: appItem.resolutionChangingWithKeysEnabled ? "Ctrl+" + (19 - index) : ""

        onTriggered: appItem.menuItemTriggered(resolutionAction)
        onCheckedChanged: {
            appItem.storeDebugWindowGeometry({
                activeResolutionItem: resolutionAction.checked ? index : undefined
            })
        }
    }

    property string title: _window ? _window.title : ""
    property string debugWindowGeometryDatabaseKey: "__tnd_debug_window_geometry_" + title
    property bool restoreWindowGeometry: false
    property var debugWindowGeometry: restoreWindowGeometry
                                      ? _readWindowGeometry(debugWindowGeometryDatabaseKey)
                                      : ({})
    property bool isCompleted: false
    property bool wasPausedBefore: false

    function storeDebugWindowGeometry(newPropertyMap) {
        if (!isCompleted)
            return
        var record = debugWindowGeometry
        var changed = false
        for (var name in newPropertyMap) {
            if (record[name] !== newPropertyMap[name]) {
                record[name] = newPropertyMap[name]
                changed = true
            }
        }
        if (!changed)
            return
        settings.setValue(debugWindowGeometryDatabaseKey, JSON.stringify(record))
    }

    function updateSimulatedSafeAreaInsets() {
        if (!_nativeUtilsAvailable())
            return
        var item = activeResolutionMenuItem
        if (item && String(item.text).indexOf("iPhone X") >= 0) {
            if (portrait)
                nativeUtils.setSimulatedEdgeInset(dp(44), 0, dp(34), 0)
            else
                nativeUtils.setSimulatedEdgeInset(0, dp(44), dp(21), dp(44))
        } else {
            nativeUtils.setSimulatedEdgeInset(0, 0, 0, 0)
        }
    }

    function handleKeyPressEventForResolutionChange(event) {
        if (event.key === Qt.Key_Escape && shutdownAppWithEscapeKeyEnabled) {
            console.log("GameWindow: Escape pressed, quit application")
            event.accepted = true
            Qt.quit()
        }
    }

    function updateDeclarativeViewWindowSize(biggerSide, smallerSide) {
        biggerSide = parseInt(biggerSide)
        smallerSide = parseInt(smallerSide)
        var newWidth = landscape ? biggerSide : smallerSide
        var newHeight = landscape ? smallerSide : biggerSide
        console.debug("GameWindow: changing resolution to", newWidth, "x", newHeight)
        var target = targetForResolutionChanges
        if (target && target.contentItem) {
            if (target.contentItem.height < target.height)
                newHeight += target.height - target.contentItem.height
            if (target.contentItem.width < target.width)
                newWidth += target.width - target.contentItem.width
        }
        if (fullscreen)
            fullscreen = false
        var resized = target ? target : appItem
        resized.width = newWidth
        resized.height = newHeight
    }

    function menuItemWindowScale(menuItem) {
        var targetWidth = landscape ? menuItem.resWidth : menuItem.resHeight
        var targetHeight = landscape ? menuItem.resHeight : menuItem.resWidth
        return Math.min(Math.round(Screen.desktopAvailableWidth * 0.8) / targetWidth,
                        Math.round(Screen.desktopAvailableHeight * 0.8) / targetHeight,
                        1.0)
    }

    function menuItemIsChecked(menuItem) {
        if (maximized || fullscreen)
            return false
        var target = targetForResolutionChanges
        var measured = target ? (target.contentItem ? target.contentItem : target) : null
        if (!measured)
            return false
        var w = measured.width
        var h = measured.height
        var fits = (w === menuItem.scaledWidth && h === menuItem.scaledHeight)
                || (w === menuItem.scaledHeight && h === menuItem.scaledWidth)
        return fits && activeResolutionMenuItem === menuItem
    }

    function menuItemTriggered(menuItem) {
        menuItem.checked = Qt.binding(function () { return appItem.menuItemIsChecked(menuItem) })
        if (menuItem.checked)
            return
        maximized = false
        menuItem.windowScale = menuItemWindowScale(menuItem)
        activeResolutionMenuItem = menuItem
        uiScale = menuItem.dpiFactor * menuItem.windowScale
        updateDeclarativeViewWindowSize(menuItem.scaledWidth, menuItem.scaledHeight)
        updateSimulatedSafeAreaInsets()
    }

    // Internals
    readonly property var _window: ApplicationWindow.window

    function _systemAvailable() {
        return typeof system !== "undefined" && system !== null
    }

    function _nativeUtilsAvailable() {
        return typeof nativeUtils !== "undefined" && nativeUtils !== null
    }

    function _mobilePlatform() {
        return _systemAvailable()
                && (system.isPlatform(System.IOS) || system.isPlatform(System.Android))
    }

    function _targetLength(name) {
        var target = targetForResolutionChanges
        if (!target)
            return 0
        if (target.contentItem && target.contentItem[name] !== 0)
            return target.contentItem[name]
        return target[name]
    }

    // Only valid JSON object text counts as a record; anything else (a damaged or foreign
    // value) is treated as no record at all, so that start-up goes on with the defaults.
    function _readWindowGeometry(key) {
        var text = settingsObject.getValue(key)
        if (text === undefined || text === null)
            return {}
        var record
        try {
            record = typeof text === "string" ? JSON.parse(text) : text
        } catch (error) {
            console.warn("AppItem: ignoring the stored window geometry, it is not valid JSON")
            return {}
        }
        if (record === null || typeof record !== "object" || Array.isArray(record)) {
            console.warn("AppItem: ignoring the stored window geometry, it is not an object")
            return {}
        }
        return record
    }

    function _announceSafeArea() {
        if (_nativeUtilsAvailable() && nativeUtils.safeAreaInsets !== undefined)
            nativeUtils.safeAreaInsetsChanged(nativeUtils.safeAreaInsets)
    }

    function _handleGlobalKey(event) {
        handleKeyPressEventForResolutionChange(event)
        if (event.key === Qt.Key_Back) {
            backButtonPressedGlobally(event)
            if (backButtonAutoAcceptGlobally)
                event.accepted = true
        }
        keyPressedGlobally(event)
    }

    function _applicationStateChanged(state) {
        if (state === Qt.ApplicationActive && wasPausedBefore) {
            wasPausedBefore = false
            applicationResumed()
            return
        }
        var desktop = _systemAvailable() && system.desktopPlatform
        if ((desktop && state === Qt.ApplicationInactive)
                || (!desktop && state === Qt.ApplicationSuspended)) {
            wasPausedBefore = true
            applicationPaused()
        }
    }

    function _updateKeyboardHeight() {
        if (!Qt.inputMethod.visible) { // qmllint disable type
            keyboardHeight = 0
            return
        }
        var rectangle = Qt.inputMethod.keyboardRectangle
        if (_systemAvailable() && system.isPlatform(System.Android))
            keyboardHeight = height - rectangle.y / Screen.devicePixelRatio
        else
            keyboardHeight = rectangle.height / Screen.devicePixelRatio
    }

    onActiveSceneChanged: {
        if (activeScene && activeSceneFocusForcingEnabled)
            activeScene.forceActiveFocus()
    }

    onPortraitChanged: _announceSafeArea()

    Component.onCompleted: {
        isCompleted = true
        _announceSafeArea()
    }

    Connections {
        target: typeof globalKeyForwarder !== "undefined" ? globalKeyForwarder : null
        function onPressed(event) { appItem._handleGlobalKey(event) }
    }

    Connections {
        target: Qt.application
        function onStateChanged() { appItem._applicationStateChanged(Qt.application.state) } // qmllint disable type
    }

    Connections {
        target: Qt.inputMethod
        function onKeyboardRectangleChanged() { appItem._updateKeyboardHeight() }
        function onVisibleChanged() {
            appItem.keyboardVisible = Qt.inputMethod.visible // qmllint disable type
            if (!Qt.inputMethod.visible)
                appItem.keyboardHeight = 0
        }
    }

    DensityHelper {
        id: densityHelper
    }

    FPSDisplay {
        id: fpsDisplay
        enabled: appItem.displayFpsEnabled
    }

    Settings {
        id: settingsObject
    }

    Utils {
        id: utilsObject
        _contentItem: appItem
    }

    WebObject {
        id: webObjectInstance
        objectName: "webObject"
        title: {
            var window = appItem._window
            if (window && window.activeStack)
                return window.activeStack.currentTitle
            return appItem.title || ""
        }
    }
}
