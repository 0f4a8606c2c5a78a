import QtQuick
import QtTest
import Sarvo 4.0

// An application that brings its own icon font in its initTheme handler keeps it, and the
// module's FontAwesome file is never loaded. A process of its own: a fresh theme.
TestCase {
    name: "ThemeIconFontApp"

    QtObject {
        id: appFont
        property string name: "Application Icons"
    }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: false
        signal initTheme
        function dp(value) { return value }
        onInitTheme: Theme.iconFont = appFont
    }

    // As the window does: a hard reset of the theme initialises it again.
    Connections {
        target: Theme
        function onDidReset() { fakeApp.initTheme() }
    }

    function test_applicationFontKept() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        verify(Theme.iconFont === appFont)
        fakeApp.initTheme()
        verify(Theme.iconFont === appFont)
        // A hard reset initialises the theme again: the application's font comes back, and
        // FontAwesome is still not loaded.
        Theme.reset(false)
        verify(Theme.iconFont === appFont)
        // A soft reset drops the application's font: the theme's own is loaded then, never
        // a loader without a file.
        Theme.reset(true)
        verify(Theme.iconFont !== appFont)
        verify(String(Theme.iconFont.source) !== "")
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
        compare(Theme.iconFont.name, "FontAwesome")
    }
}
