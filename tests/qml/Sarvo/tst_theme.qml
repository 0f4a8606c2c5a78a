import QtQuick
import QtTest
import Sarvo 4.0

// Theme: the platform table, resets and what survives them, and the window it follows.
TestCase {
    id: testCase
    name: "Theme"

    // Stands in for the application window: what the theme requires of it.
    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: false
        signal initTheme
        function dp(value) { return value * 2 }
    }

    SignalSpy {
        id: resetSpy
        target: Theme
        signalName: "didReset"
    }

    function init() {
        Theme.app = null
        Theme.contentPadding = Qt.binding(function () { return Theme.isAndroid ? 16 : 15 })
        Theme.reset(false)
        resetSpy.clear()
    }

    function test_platformByDefault() {
        compare(Theme.platform, "linux")
        compare(Theme.platform, Qt.platform.os)
        verify(Theme.isLinux)
        verify(Theme.isDesktop)
        verify(!Theme.isOSX && !Theme.isIos && !Theme.isAndroid && !Theme.isWasm)
        compare(Theme.contentPadding, 15)
        compare(Theme.defaultIconSize, 16)
        compare(Theme.stackViewTransitionDuration, 250)
        compare(Theme.statusBarHeight, 0)
        compare(Theme.safeAreaTop, 0)
    }

    function test_platformTable_data() {
        return [
            { tag: "linux", flag: "isLinux", desktop: true, padding: 15, icon: 16,
              tint: "#1C77C3" },
            { tag: "osx", flag: "isOSX", desktop: true, padding: 15, icon: 16, tint: "#1C77C3" },
            { tag: "windows", flag: "isWindows", desktop: true, padding: 15, icon: 16,
              tint: "#1C77C3" },
            { tag: "wasm", flag: "isWasm", desktop: true, padding: 15, icon: 16, tint: "#1C77C3" },
            { tag: "ios", flag: "isIos", desktop: false, padding: 15, icon: 16, tint: "#007aff" },
            { tag: "android", flag: "isAndroid", desktop: false, padding: 16, icon: 20,
              tint: "#3f51b5" },
            { tag: "winphone", flag: "isWinPhone", desktop: false, padding: 15, icon: 16,
              tint: "#1C77C3" },
            // Compared exactly: another case or an unknown name selects no style at all.
            { tag: "Android", flag: "", desktop: false, padding: 15, icon: 16, tint: "#1C77C3" },
            { tag: "beos", flag: "", desktop: false, padding: 15, icon: 16, tint: "#1C77C3" },
        ]
    }

    function test_platformTable(data) {
        Theme.platform = data.tag
        var flags = ["isAndroid", "isWinPhone", "isIos", "isWindows", "isOSX", "isLinux", "isWasm"]
        for (var i = 0; i < flags.length; ++i)
            compare(Theme[flags[i]], flags[i] === data.flag, flags[i])
        compare(Theme.isDesktop, data.desktop)
        compare(Theme.contentPadding, data.padding)
        compare(Theme.defaultIconSize, data.icon)
        verify(Qt.colorEqual(Theme.tintColor, data.tint), String(Theme.tintColor))
        verify(Qt.colorEqual(Theme.colors.tintColor, data.tint))
    }

    function test_assignedValueKeepsItsValue() {
        Theme.contentPadding = 20
        Theme.platform = "android"
        compare(Theme.contentPadding, 20)
        compare(Theme.defaultIconSize, 20)
        Theme.reset(false)
        compare(Theme.contentPadding, 20)
        Theme.reset(true)
        compare(Theme.contentPadding, 20)
    }

    function test_fullReset() {
        Theme.platform = "ios"
        var oldColors = Theme.colors
        var oldRow = Theme.listItem
        Theme.colors.tintColor = "red"
        Theme.navigationBar.height = 99
        Theme.normalFont = fakeApp
        Theme.reset(false)
        compare(Theme.platform, "linux")
        compare(resetSpy.count, 1)
        verify(Theme.colors !== oldColors)
        verify(Theme.listItem !== oldRow)
        verify(Qt.colorEqual(Theme.tintColor, "#1C77C3"))
        compare(Theme.navigationBar.height, 44)
        verify(Theme.normalFont !== fakeApp)
        compare(Theme.stackViewTransitionDuration, 250)
        // Still the initial expression's value, but fixed from now on.
        Theme.platform = "android"
        compare(Theme.contentPadding, 16)
    }

    function test_softReset() {
        Theme.platform = "ios"
        Theme.colors.tintColor = "red"
        var oldButton = Theme.appButton
        Theme.reset(true)
        compare(Theme.platform, "ios")
        compare(resetSpy.count, 0)
        verify(Theme.appButton !== oldButton)
        verify(Qt.colorEqual(Theme.tintColor, "#007aff"))
        verify(Qt.colorEqual(Theme.appButton.backgroundColor, "transparent"))
        compare(Theme.appButton.radius, 4)
        // The transition duration was fixed at the iOS value and no longer follows.
        compare(Theme.stackViewTransitionDuration, 500)
        Theme.platform = "linux"
        compare(Theme.stackViewTransitionDuration, 500)
    }

    function test_resetReplacesEveryStyleObject() {
        var names = ["colors", "navigationBar", "tabBar", "navigationTabBar", "appButton",
                     "appCheckBox", "appRadio", "dialog", "listItem", "listSection",
                     "listSectionCompact", "navigationAppDrawer"]
        var before = names.map(function (name) { return Theme[name] })
        Theme.reset(true)
        for (var i = 0; i < names.length; ++i) {
            verify(Theme[names[i]] !== null, names[i])
            verify(Theme[names[i]] !== before[i], names[i])
        }
        // The replaced objects go away after the reset.
        tryVerify(function () { return before[0] === null || before[0].tintColor === undefined })
    }

    function test_window() {
        compare(Theme.dp(10), 10)
        verify(!Theme.isPortrait)
        verify(!Theme.isInitialized)
        Theme.app = fakeApp
        compare(Theme.dp(10), 20)
        verify(Theme.isPortrait)
        fakeApp.portrait = false
        verify(!Theme.isPortrait)
        fakeApp.themeInitialized = true
        verify(Theme.isInitialized)
        Theme.app = null
        verify(!Theme.isInitialized)
        fakeApp.portrait = true
        fakeApp.themeInitialized = false
    }

    function test_statusBarWithoutNativeUtils_data() {
        return [ { tag: "hidden", style: 0 }, { tag: "white", style: 1 },
                 { tag: "black", style: 2 }, { tag: "system", style: 3 } ]
    }

    function test_statusBarWithoutNativeUtils(data) {
        Theme.colors.statusBarStyle = data.style
        compare(Theme.statusBarStyle, data.style)
        compare(Theme.statusBarHeight, 0)
        compare(Theme.safeAreaTop, 0)
    }

    function test_fonts() {
        verify(Theme.normalFont === Theme.boldFont)
        compare(typeof Theme.normalFont.name, "string")
        verify(Theme.normalFont.name.length > 0)
        tryCompare(Theme.androidIconFont, "name", "Material Icons")
    }
}
