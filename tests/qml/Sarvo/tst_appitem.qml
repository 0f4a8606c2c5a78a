import QtQuick
import QtTest
import Sarvo 4.0

// The content item on its own: global keys, the window-geometry record and the resolution
// simulator's rules, with an item standing in for the window.
TestCase {
    id: testCase
    name: "AppItem"
    width: 400
    height: 600
    when: windowShown
    visible: true

    Item {
        id: target
        width: 300
        height: 500
    }

    AppItem {
        id: appItem
        targetForResolutionChanges: target
        // Quitting would end this test process; the quitting rule is tested in a process of
        // its own.
        shutdownAppWithEscapeKeyEnabled: false
        restoreWindowGeometry: true

        property var log: []
        onBackButtonPressedGlobally: event => log.push("back:" + event.key)
        onKeyPressedGlobally: event => log.push("key:" + event.key + ":" + event.accepted)
    }

    function init() {
        appItem.log = []
        appItem.backButtonAutoAcceptGlobally = false
    }

    function test_defaults() {
        compare(appItem.z, 1000)
        compare(appItem.width, 300)
        compare(appItem.height, 500)
        compare(appItem.scaleMode, "letterbox")
        verify(appItem.resolutionChangingWithKeysEnabled)
        verify(!appItem.fullscreen)
        verify(appItem.simulateIsOnline)
        verify(appItem.isOnline)
        appItem.simulateIsOnline = false
        verify(!appItem.isOnline)
        appItem.simulateIsOnline = true
        compare(appItem.webObject.objectName, "webObject")
        compare(appItem.resolutionMenuItems.length, 19)
        verify(appItem.isCompleted)
    }

    Item { id: sceneA }
    Item { id: sceneB }

    function test_activeSceneTakesFocus() {
        appItem.activeScene = sceneA
        verify(sceneA.activeFocus)
        appItem.activeSceneFocusForcingEnabled = false
        appItem.activeScene = sceneB
        verify(!sceneB.activeFocus)
        appItem.activeSceneFocusForcingEnabled = true
        appItem.activeScene = undefined
        verify(sceneA.activeFocus)
    }

    function test_webObjectTitleWithoutWindow() {
        // Outside an ApplicationWindow the item has no title, and neither has its web object.
        compare(appItem.title, "")
        compare(appItem.webObject.title, "")
    }

    function test_globalKeys_data() {
        return [
            { tag: "escape without quitting", key: Qt.Key_Escape, autoAccept: false,
              expected: ["key:" + Qt.Key_Escape + ":false"] },
            { tag: "back stays unaccepted", key: Qt.Key_Back, autoAccept: false,
              expected: ["back:" + Qt.Key_Back, "key:" + Qt.Key_Back + ":false"] },
            { tag: "back accepted automatically", key: Qt.Key_Back, autoAccept: true,
              expected: ["back:" + Qt.Key_Back, "key:" + Qt.Key_Back + ":true"] },
            { tag: "any other key", key: Qt.Key_A, autoAccept: true,
              expected: ["key:" + Qt.Key_A + ":false"] },
        ]
    }

    function test_globalKeys(data) {
        appItem.backButtonAutoAcceptGlobally = data.autoAccept
        keyClick(data.key)
        compare(appItem.log, data.expected)
    }

    function test_keyTakenByAnItemIsNotForwarded() {
        var taker = createTemporaryQmlObject(
                "import QtQuick\nItem { focus: true; Keys.onPressed: event => "
                + "event.accepted = true }", testCase)
        taker.forceActiveFocus()
        keyClick(Qt.Key_Back)
        compare(appItem.log, [])
    }

    function test_windowGeometryRecord() {
        var key = appItem.debugWindowGeometryDatabaseKey
        compare(key, "__tnd_debug_window_geometry_" + appItem.title)
        var writes = 0
        var settings = appItem.settings
        appItem.settings.setValue(key, JSON.stringify({}))
        appItem.restoreWindowGeometry = false
        appItem.restoreWindowGeometry = true
        compare(appItem.debugWindowGeometry, {})

        appItem.storeDebugWindowGeometry({ x: 10 })
        compare(JSON.parse(settings.getValue(key)), { x: 10 })
        // The stored form is a JSON string literal holding the record's JSON text.
        settings.setValue(key, "changed behind the item's back")
        appItem.storeDebugWindowGeometry({ x: 10 })
        compare(settings.getValue(key), "changed behind the item's back")
        appItem.storeDebugWindowGeometry({ x: 10, y: 20 })
        compare(JSON.parse(settings.getValue(key)), { x: 10, y: 20 })
        appItem.storeDebugWindowGeometry({ y: undefined })
        compare(JSON.parse(settings.getValue(key)), { x: 10 })
        settings.clearValue(key)
    }

    function test_invalidStoredRecord_data() {
        return [
            { tag: "not JSON", stored: "{\"width\": 600,", warning: "not valid JSON" },
            { tag: "a number", stored: "42", warning: "not an object" },
            { tag: "an array", stored: "[600, 700]", warning: "not an object" },
            { tag: "null", stored: "null", warning: "not an object" },
        ]
    }

    function test_invalidStoredRecord(data) {
        var key = appItem.debugWindowGeometryDatabaseKey
        appItem.settings.setValue(key, data.stored)
        ignoreWarning(new RegExp("AppItem: ignoring the stored window geometry, it is "
                                 + data.warning))
        appItem.restoreWindowGeometry = false
        appItem.restoreWindowGeometry = true
        compare(appItem.debugWindowGeometry, {})
        // The next write replaces the damaged record with a sound one.
        appItem.storeDebugWindowGeometry({ width: 600 })
        compare(JSON.parse(appItem.settings.getValue(key)), { width: 600 })
        appItem.settings.clearValue(key)
    }

    SignalSpy {
        id: insetsSpy
        target: NativeUtils
        signalName: "safeAreaInsetsChanged"
    }

    function insets() {
        var i = NativeUtils.safeAreaInsets
        return [i.top, i.left, i.bottom, i.right]
    }

    function fuzzyCompareList(actual, expected) {
        compare(actual.length, expected.length)
        for (var i = 0; i < expected.length; ++i)
            fuzzyCompare(actual[i], expected[i], 1e-3, "edge " + i)
    }

    function test_safeAreaAnnouncedOnOrientationChange() {
        insetsSpy.clear()
        verify(appItem.portrait)
        target.width = 700
        verify(appItem.landscape)
        compare(insetsSpy.count, 1)
        target.width = 300
        compare(insetsSpy.count, 2)
        target.width = 310
        compare(insetsSpy.count, 2)
        target.width = 300
    }

    function test_simulatedInsets_data() {
        return [
            { tag: "iPhone X portrait", row: 14, width: 300, height: 500,
              expected: function () { return [appItem.dp(44), 0, appItem.dp(34), 0] } },
            { tag: "iPhone X landscape", row: 14, width: 500, height: 300,
              expected: function () {
                  return [0, appItem.dp(44), appItem.dp(21), appItem.dp(44)] } },
            { tag: "iPhone XR portrait", row: 11, width: 300, height: 500,
              expected: function () { return [appItem.dp(44), 0, appItem.dp(34), 0] } },
            { tag: "iPhone XS Max landscape", row: 10, width: 500, height: 300,
              expected: function () {
                  return [0, appItem.dp(44), appItem.dp(21), appItem.dp(44)] } },
            { tag: "iPhone 12 has none", row: 12, width: 300, height: 500,
              expected: function () { return [0, 0, 0, 0] } },
            { tag: "iPad has none", row: 0, width: 500, height: 300,
              expected: function () { return [0, 0, 0, 0] } },
        ]
    }

    function test_simulatedInsets(data) {
        target.width = data.width
        target.height = data.height
        var instantiator = createTemporaryQmlObject(
                "import QtQml\nInstantiator { model: appItem.resolutionMenuItems; "
                + "delegate: appItem.resolutionMenuItemComponent }", testCase)
        var action = instantiator.objectAt(data.row)
        action.trigger()
        verify(action.checked)
        compare(appItem.landscape, data.width > data.height)
        fuzzyCompareList(insets(), data.expected())
        // Another row without a notch clears them.
        instantiator.objectAt(15).trigger()
        fuzzyCompareList(insets(), [0, 0, 0, 0])
        appItem.activeResolutionMenuItem = null
        appItem.updateSimulatedSafeAreaInsets()
        fuzzyCompareList(insets(), [0, 0, 0, 0])
        target.width = 300
        target.height = 500
        appItem.uiScale = 1
    }

    function test_resolutionChoice() {
        var instantiator = createTemporaryQmlObject(
                "import QtQml\nInstantiator { model: appItem.resolutionMenuItems; "
                + "delegate: appItem.resolutionMenuItemComponent }", testCase)
        compare(instantiator.count, 19)
        var action = instantiator.objectAt(15)
        compare(action.text, "1334 x 750 (iPhone 6/6S/7/8)")
        compare(String(action.shortcut), "Ctrl+4")
        verify(!action.checked)
        action.trigger()
        var scale = appItem.menuItemWindowScale(action)
        verify(scale > 0 && scale <= 1)
        compare(action.windowScale, scale)
        // Portrait is kept: the smaller side becomes the width.
        compare(target.width, Math.round(750 * scale))
        compare(target.height, Math.round(1334 * scale))
        compare(appItem.uiScale, action.dpiFactor * scale)
        verify(action.checked)
        verify(appItem.activeResolutionMenuItem === action)

        // Choosing it again changes nothing.
        appItem.uiScale = 3
        action.trigger()
        compare(appItem.uiScale, 3)
        verify(action.checked)

        // A manual resize unchecks it.
        target.width = 310
        verify(!action.checked)
        target.width = 300
        target.height = 500
        appItem.uiScale = 1
    }
}
