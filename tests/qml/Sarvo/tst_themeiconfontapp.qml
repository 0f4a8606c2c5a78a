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

    function test_applicationFontKept() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        verify(Theme.iconFont === appFont)
        fakeApp.initTheme()
        verify(Theme.iconFont === appFont)
        // Reset hands out the module's loader, which was never given its file.
        Theme.reset(true)
        verify(Theme.iconFont !== appFont)
        compare(Theme.iconFont.status, FontLoader.Null)
        compare(String(Theme.iconFont.source), "")
    }
}
