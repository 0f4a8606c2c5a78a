import QtQuick
import QtTest
import Sarvo 4.0

// AppText and AppIcon: theme font, colour and sizes in sp/dp, wrapping, centring, and the
// glyph appearing once the theme is initialised.
TestCase {
    id: testCase
    name: "TextAndIcon"
    width: 400
    height: 300
    when: windowShown
    visible: true

    // What the window offers by name: density functions that visibly scale.
    function dp(value) { return value * 2 }
    function sp(value) { return value * 1.5 }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: false
        signal initTheme
        function dp(value) { return value * 2 }
    }

    Component {
        id: textComponent
        AppText {}
    }

    Component {
        id: iconComponent
        AppIcon {}
    }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
    }

    function init() {
        Theme.reset(false)
        fakeApp.themeInitialized = false
    }

    // The window's theme initialisation, as far as the icon is concerned.
    function initialise() {
        fakeApp.themeInitialized = true
    }

    // Colours computed by Qt.lighter and the like differ below 8 bits per channel.
    function colorIs(actual, expected, what) {
        var a = "" + Qt.tint(actual, "transparent")
        var e = "" + Qt.tint(expected, "transparent")
        verify(a === e, what + ": " + a + " != " + e)
    }

    function test_textDefaults() {
        var text = createTemporaryObject(textComponent, testCase, { text: "Hello" })
        compare(text.fontSize, 16)
        compare(text.font.pixelSize, 24)
        compare(text.font.family, Theme.normalFont.name)
        colorIs(text.color, Theme.textColor, "colour")
        compare(text.verticalAlignment, Text.AlignVCenter)
        compare(text.wrapMode, Text.WordWrap)
    }

    function test_textPixelSize_data() {
        return [
            { tag: "whole", fontSize: 20, pixelSize: 30 },
            { tag: "fraction rounded up", fontSize: 15, pixelSize: 23 },
            { tag: "small", fontSize: 1, pixelSize: 2 },
        ]
    }

    function test_textPixelSize(data) {
        var text = createTemporaryObject(textComponent, testCase,
                                         { text: "Hello", fontSize: data.fontSize })
        compare(text.font.pixelSize, data.pixelSize)
    }

    function test_explicitPixelSizeWins() {
        var text = createTemporaryObject(textComponent, testCase, { text: "Hello", fontSize: 20 })
        text.font.pixelSize = 30
        compare(text.font.pixelSize, 30)
        text.fontSize = 40
        compare(text.font.pixelSize, 30)
    }

    function test_wrapsOnlyWithWidth() {
        var longText = "several words that make a line far longer than one hundred pixels"
        var text = createTemporaryObject(textComponent, testCase, { text: longText })
        compare(text.lineCount, 1)
        text.width = 100
        verify(text.lineCount > 1, "lines " + text.lineCount)
    }

    function test_textCentredVertically() {
        var natural = createTemporaryObject(textComponent, testCase, { text: "Hi" })
        var text = createTemporaryObject(textComponent, testCase, { text: "Hi", height: 200 })
        verify(text.contentHeight < 200)
        // The line moves down by half the free height.
        var shift = text.baselineOffset - natural.baselineOffset
        verify(Math.abs(shift - (200 - text.contentHeight) / 2) <= 1, shift)
    }

    function test_themeColourFollowed() {
        var text = createTemporaryObject(textComponent, testCase, { text: "a" })
        var own = createTemporaryObject(textComponent, testCase, { text: "b", color: "red" })
        var icon = createTemporaryObject(iconComponent, testCase, { iconType: IconType.heart })
        Theme.colors.textColor = "#123456"
        colorIs(text.color, "#123456", "text")
        colorIs(icon.color, "#123456", "icon")
        colorIs(own.color, "red", "user colour")
    }

    function test_iconDefaults_data() {
        return [
            { tag: "desktop", platform: "linux", size: 32 },
            { tag: "android", platform: "android", size: 40 },
            { tag: "ios", platform: "ios", size: 32 },
        ]
    }

    function test_iconDefaults(data) {
        Theme.platform = data.platform
        initialise()
        var icon = createTemporaryObject(iconComponent, testCase, { iconType: IconType.heart })
        compare(icon.size, data.size)
        compare(icon.textItem.font.pixelSize, data.size)
        compare(icon.textItem.font.family, "FontAwesome")
        compare(icon.textItem.text, IconType.heart)
        colorIs(icon.color, Theme.textColor, "colour")
        compare(icon.width, icon.textItem.implicitWidth)
        compare(icon.height, icon.textItem.implicitHeight)
        verify(icon.width > 0)
    }

    function test_iconEmptyUntilThemeInitialised() {
        var icon = createTemporaryObject(iconComponent, testCase, { iconType: IconType.heart })
        compare(icon.textItem.text, "")
        initialise()
        compare(icon.textItem.text, IconType.heart)
        verify(icon.width > 0)
    }

    function test_iconCentredInLargerItem() {
        initialise()
        var icon = createTemporaryObject(iconComponent, testCase,
                                         { iconType: IconType.heart, width: 100, height: 80 })
        var glyph = icon.textItem
        verify(glyph.width < 100)
        compare(glyph.x, (100 - glyph.width) / 2)
        compare(glyph.y, (80 - glyph.height) / 2)
    }

    function test_iconSizeAndColourOverride() {
        initialise()
        var icon = createTemporaryObject(iconComponent, testCase,
                                         { iconType: IconType.heart, size: 50, color: "green" })
        compare(icon.textItem.font.pixelSize, 50)
        colorIs(icon.textItem.color, "green", "glyph")
        icon.textItem.font.family = Theme.androidIconFont.name
        icon.iconType = "autorenew"
        compare(icon.textItem.text, "autorenew")
        compare(icon.textItem.font.family, "Material Icons")
    }
}
