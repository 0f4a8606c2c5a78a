import QtQuick
import QtTest
import Sarvo 4.0

// The icon fonts as a person sees them, drawn by a real window system (Xvfb). The
// screenshots are kept in $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "IconFonts"
    when: windowShown
    visible: true
    width: 600
    height: 200

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value }
    }

    Rectangle {
        id: canvas
        width: 600
        height: 200
        color: "white"

        Row {
            x: 10
            y: 10
            spacing: 20

            Text {
                id: materialBack
                text: "arrow_back"
                font.family: Theme.androidIconFont.name
                font.pixelSize: 48
                color: "black"
            }
            Text {
                id: plainBack
                text: "arrow_back"
                font.family: Theme.normalFont.name
                font.pixelSize: 48
                color: "black"
            }
        }

        Row {
            x: 10
            y: 100
            spacing: 20

            Text {
                id: heart
                font.family: Theme.iconFont.name
                font.pixelSize: 48
                color: "black"
                text: IconType.heart
            }
            Text {
                id: addressBook
                font.family: Theme.iconFont.name
                font.pixelSize: 48
                color: "black"
                // Beyond the named table, drawn by its character.
                text: "\uf2b9"
            }
        }
    }

    function artefact(name) {
        var dir = system.env.SARVO_TEST_ARTEFACTS
        return dir ? dir + "/" + name : ""
    }

    // Inked pixels of an item's area: their count and horizontal extent.
    function ink(image, item) {
        var origin = item.mapToItem(canvas, 0, 0)
        var count = 0
        var left = -1
        var right = -1
        for (var x = Math.floor(origin.x); x < origin.x + item.width; ++x) {
            for (var y = Math.floor(origin.y); y < origin.y + item.height; ++y) {
                if (image.red(x, y) >= 128)
                    continue
                ++count
                if (left < 0)
                    left = x
                right = x
            }
        }
        return { count: count, width: left < 0 ? 0 : right - left + 1 }
    }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
        tryCompare(Theme.androidIconFont, "status", FontLoader.Ready)
        compare(Theme.iconFont.name, "FontAwesome")
        compare(Theme.androidIconFont.name, "Material Icons")
        waitForRendering(canvas)
    }

    function test_materialLigatureIsOneGlyph() {
        var image = grabImage(canvas)
        var path = artefact("material-arrow_back.png")
        if (path)
            image.save(path)
        var glyph = ink(image, materialBack)
        var letters = ink(image, plainBack)
        verify(glyph.count > 0, "the ligature draws")
        // One glyph of a 48 pixel font, not ten letters.
        verify(materialBack.contentWidth <= 48, "ligature advance " + materialBack.contentWidth)
        verify(glyph.width <= 48, "ligature ink " + glyph.width)
        verify(letters.width > 3 * 48, "the same text in letters " + letters.width)
    }

    function test_fontAwesomeGlyphDraws() {
        var image = grabImage(canvas)
        var path = artefact("fontawesome-heart.png")
        if (path)
            image.save(path)
        verify(ink(image, heart).count > 100, "the heart draws")
        verify(ink(image, addressBook).count > 100, "U+F2B9 draws")
    }
}
