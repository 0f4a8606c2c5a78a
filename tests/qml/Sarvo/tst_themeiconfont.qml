import QtQuick
import QtTest
import Sarvo 4.0

// The theme loads FontAwesome only at the window's first theme initialisation. Runs in a
// process of its own: the theme is created afresh here.
TestCase {
    name: "ThemeIconFont"

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: false
        signal initTheme
        function dp(value) { return value }
    }

    function test_loadedAtFirstInitialisation() {
        // Before any reset the transition duration still follows the platform.
        Theme.platform = "ios"
        compare(Theme.stackViewTransitionDuration, 500)
        Theme.platform = "linux"
        compare(Theme.stackViewTransitionDuration, 250)

        compare(Theme.iconFont, Theme.normalFont)
        compare(Theme.iconFont.name, Theme.normalFont.name)
        Theme.app = fakeApp
        compare(Theme.iconFont, Theme.normalFont)
        fakeApp.initTheme()
        verify(Theme.iconFont !== Theme.normalFont)
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
        compare(Theme.iconFont.name, "FontAwesome")
        tryCompare(Theme.androidIconFont, "name", "Material Icons")

        // A later initialisation leaves the loaded font alone.
        var loaded = Theme.iconFont
        fakeApp.initTheme()
        verify(Theme.iconFont === loaded)
    }
}
