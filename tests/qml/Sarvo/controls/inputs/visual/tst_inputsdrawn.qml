import QtQuick
import QtTest
import Sarvo 4.0

// What the floating action button and the switch really draw (Xvfb): the disc with its shadow
// below it, and the knob's place, colour and shadow in either state. The screenshots are kept
// in $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "InputsDrawn"
    when: windowShown
    visible: true
    width: 400
    height: 260

    function dp(value) { return value * 2 }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * 2 }
    }

    // Created once the style is set, so that nothing is still animating to its new look.
    Component {
        id: canvasComponent

        Rectangle {
            property alias fab: fab
            property alias offSwitch: offSwitch
            property alias onSwitch: onSwitch
            property alias flatSwitch: flatSwitch

            width: 400
            height: 260
            color: "white"

            Item {
                width: 200
                height: 200

                FloatingActionButton { id: fab }
            }

            AppSwitch {
                id: offSwitch
                x: 240
                y: 40
            }

            AppSwitch {
                id: onSwitch
                x: 240
                y: 120
                checked: true
            }

            AppSwitch {
                id: flatSwitch
                x: 240
                y: 190
                checked: true
                dropShadow: false
            }
        }
    }

    property Item canvas: null
    property Item fab: canvas ? canvas.fab : null
    property Item offSwitch: canvas ? canvas.offSwitch : null
    property Item onSwitch: canvas ? canvas.onSwitch : null
    property Item flatSwitch: canvas ? canvas.flatSwitch : null

    function artefact(name) {
        var dir = system.env.SARVO_TEST_ARTEFACTS
        return dir ? dir + "/" + name : ""
    }

    function grab(name) {
        var image = grabImage(canvas)
        var path = artefact(name)
        if (path)
            image.save(path)
        return image
    }

    function pixel(image, item, x, y) {
        var p = item.mapToItem(canvas, x, y)
        return { r: image.red(p.x, p.y), g: image.green(p.x, p.y), b: image.blue(p.x, p.y) }
    }

    function near(actual, expected, what) {
        var e = Qt.color(expected)
        var ok = Math.abs(actual.r - Math.round(e.r * 255)) <= 3
                && Math.abs(actual.g - Math.round(e.g * 255)) <= 3
                && Math.abs(actual.b - Math.round(e.b * 255)) <= 3
        verify(ok, what + ": " + JSON.stringify(actual) + " against " + e)
    }

    function initTestCase() {
        Theme.app = fakeApp
        Theme.platform = "android"
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
        canvas = canvasComponent.createObject(testCase)
        waitForRendering(canvas)
    }

    function test_fabDiscAndShadow() {
        var image = grab("fab.png")
        verify(fab.visible)
        var size = fab.width
        compare(size, 100)
        // The disc's fill, beside the glyph in its middle.
        near(pixel(image, fab, size / 2, size - 8), Theme.navigationBar.backgroundColor, "disc")
        // The shadow lies dp(3) lower: below the disc, none above it.
        var below = pixel(image, fab, size / 2, size + 3)
        verify(below.r < 200, "shadow below the disc: " + JSON.stringify(below))
        near(pixel(image, fab, size / 2, -3), "white", "nothing above the disc")
        near(pixel(image, fab, 3, 3), "white", "the square's corner is not the disc")
        near(pixel(image, fab, size + 20, size / 2), "white", "beside the button")
    }

    function test_switchKnobs() {
        var image = grab("switches.png")
        var h = offSwitch.height
        var w = offSwitch.width
        compare(h, 40)
        // Off: a white knob on the left of a grey track.
        near(pixel(image, offSwitch, h / 2, h / 2), "white", "off knob")
        near(pixel(image, offSwitch, w - 6, h / 2), Theme.colors.controlBackgroundColor,
             "off track")
        // On: a tinted knob on the right of a light-tinted track.
        near(pixel(image, onSwitch, w - h / 2, h / 2), Theme.tintColor, "on knob")
        near(pixel(image, onSwitch, 6, h / 2), Theme.tintLightColor, "on track")
    }

    function test_knobShadow() {
        var image = grab("switches.png")
        var h = onSwitch.height
        var w = onSwitch.width
        // The knob is taller than the Android track; just below it lies the canvas.
        var shaded = pixel(image, onSwitch, w - h / 2, h + 1)
        verify(shaded.r < 245, "a shadow below the knob: " + JSON.stringify(shaded))
        near(pixel(image, flatSwitch, w - h / 2, h + 1), "white", "none without dropShadow")
    }
}
