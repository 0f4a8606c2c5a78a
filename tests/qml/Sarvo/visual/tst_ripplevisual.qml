import QtQuick
import QtQuick.Controls
import QtTest
import Sarvo 4.0

// Ripples and button shadows as a person sees them, drawn by a real window system (Xvfb):
// colours at points of the grabbed window. Screenshots go to $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "RippleVisual"
    when: windowShown
    visible: true
    width: 600
    height: 400

    function dp(value) { return value }
    function sp(value) { return value }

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
        height: 400
        color: "white"
    }

    Component {
        id: effectComponent
        Item {
            property alias effect: bare
            x: 50
            y: 50
            width: 200
            height: 200
            RippleEffect {
                id: bare
                touchPoint: Qt.point(100, 100)
                backgroundColor: "#ff0000"
                fillColor: "#0000ff"
            }
        }
    }

    Component {
        id: areaComponent
        RippleMouseArea {
            x: 50
            y: 50
            width: 300
            height: 100
            circularBackground: false
            radius: 0
            backgroundColor: "#ff0000"
            fillColor: "#0000ff"
        }
    }

    Component {
        id: buttonComponent
        AppButton {
            x: 100
            y: 100
            text: "Save"
        }
    }

    function artefact(name) {
        var dir = system.env.SARVO_TEST_ARTEFACTS
        return dir ? dir + "/" + name : ""
    }

    // Grabbing renders the window's current state.
    function grab(name) {
        var image = grabImage(canvas)
        var path = artefact(name)
        if (path)
            image.save(path)
        return image
    }

    function pixelIs(image, x, y, expected, what) {
        var actual = image.pixel(x, y)
        verify(Qt.colorEqual(actual, expected), what + " at " + x + "," + y + ": " + actual
               + " != " + expected)
    }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
    }

    function init() {
        Theme.reset(false)
    }

    function test_rippleDrawn() {
        Theme.platform = "android"
        var holder = createTemporaryObject(effectComponent, canvas)
        var effect = holder.effect
        effect.mousePressed = true
        // A very slow grow keeps the disc at its starting tenth while we look.
        effect.duration = 1000000
        effect.startEffect(100, 100)
        var image = grab("ripple-growing.png")
        // Effect: a circle of radius 150 centred on (150, 150) of the canvas.
        pixelIs(image, 150, 150, "#0000ff", "the growing disc")
        pixelIs(image, 150, 150 - 100, "#ff0000", "the background circle")
        pixelIs(image, 150 + 120, 150 + 120, "white", "outside the circle")
        effect.mousePressed = false
        effect.stopEffect()
        tryCompare(effect, "visible", false)
        image = grab("ripple-gone.png")
        pixelIs(image, 150, 150, "white", "after the fade")
    }

    function test_rippleNotDrawnOnDesktop() {
        var holder = createTemporaryObject(effectComponent, canvas)
        holder.effect.mousePressed = true
        holder.effect.startEffect(100, 100)
        var image = grab("ripple-desktop.png")
        pixelIs(image, 150, 150, "white", "no ripple on the desktop")
    }

    function test_heldAreaRippleClipped() {
        Theme.platform = "android"
        var area = createTemporaryObject(areaComponent, canvas)
        var effect = area.children[0].children[0]
        mousePress(area, 30, 50)
        tryVerify(function () { return effect.running }, 10000)
        tryCompare(effect, "animHeight", effect.maxAnimHeight, 15000)
        var image = grab("ripplemousearea-held.png")
        pixelIs(image, 50 + 150, 50 + 50, "#0000ff", "full disc")
        pixelIs(image, 50 + 2, 50 + 2, "#0000ff", "the area's corner is covered")
        pixelIs(image, 50 + 150, 50 + 100 + 5, "white", "clipped below the area")
        mouseRelease(area, 30, 50)
        tryCompare(effect, "visible", false)
    }

    function test_desktopHoverOverlay() {
        var area = createTemporaryObject(areaComponent, canvas)
        mouseMove(area, 30, 30)
        tryCompare(area.children[1], "opacity", 1)
        var image = grab("ripplemousearea-hover.png")
        pixelIs(image, 50 + 150, 50 + 50, "#ff0000", "hover overlay")
        pixelIs(image, 50 + 150, 50 + 100 + 5, "white", "below the area")
        mouseMove(canvas, 590, 390)
        tryCompare(area.children[1], "opacity", 0)
    }

    function darkness(image, x, y) {
        return 255 - image.red(x, y)
    }

    function test_buttonShadowDrawn() {
        var raised = createTemporaryObject(buttonComponent, canvas)
        var plain = createTemporaryObject(buttonComponent, canvas, { y: 250, dropShadow: false })
        var image = grab("appbutton-shadow.png")
        // The rectangle spans the button less its 8 by 6 pixel margins.
        var left = raised.x + 8
        var bottom = raised.y + raised.height - 6
        var midX = raised.x + raised.width / 2
        pixelIs(image, left + 3, raised.y + 10, Theme.appButton.backgroundColor, "fill")
        var shadow = darkness(image, midX, bottom)
        verify(shadow > 20, "a shadow below the raised button: " + shadow)
        var plainBottom = plain.y + plain.height - 6
        compare(darkness(image, midX, plainBottom), 0, "no shadow without dropShadow")
        pixelIs(image, plain.x + 11, plain.y + 10, Theme.appButton.backgroundColor, "fill")
    }

    function test_buttonHoverDrawn() {
        var button = createTemporaryObject(buttonComponent, canvas)
        var left = button.x + 8
        var probeY = button.y + 10
        var before = grab("appbutton-normal.png").pixel(left + 3, probeY)
        mouseMove(button, 20, 20)
        tryCompare(button, "hovered", true)
        // The overlay's 150 ms fade-in.
        tryCompare(button.children[button.children.length - 1].children[0].children[1],
                   "opacity", 1)
        var image = grab("appbutton-hovered.png")
        var hovered = image.pixel(left + 3, probeY)
        verify(!Qt.colorEqual(before, hovered), "hover changes the fill: " + before)
        // Lighter fill under a 5 % black overlay.
        var fill = Qt.lighter(Theme.appButton.backgroundColor, 1.2)
        var expectedRed = Math.round(255 * fill.r * 0.95)
        verify(Math.abs(image.red(left + 3, probeY) - expectedRed) <= 2,
               image.red(left + 3, probeY) + " vs " + expectedRed)
        mouseMove(canvas, 590, 390)
    }

    function test_buttonRippleCutToRoundedCorners() {
        Theme.platform = "android"
        var button = createTemporaryObject(buttonComponent, canvas,
                                           { radius: 16, backgroundColor: "white",
                                             disabledColor: "white", dropShadow: false })
        button.rippleEffectItem.backgroundColor = "#ff0000"
        button.rippleEffectItem.fillColor = "#0000ff"
        mousePress(button, button.width / 2, button.height / 2)
        // The ripple's full size shows it ran; whether it is still running when a busy
        // machine first looks is a matter of timing.
        tryCompare(button.rippleEffectItem, "animHeight", button.rippleEffectItem.maxAnimHeight,
                   10000)
        var image = grab("appbutton-ripple.png")
        var left = button.x + 8
        var top = button.y + 6
        pixelIs(image, button.x + button.width / 2, button.y + button.height / 2 - 10,
                "#0000ff", "ripple over the button")
        pixelIs(image, left, top, "white", "rounded corner cut")
        pixelIs(image, left + 16, top + 1, "#0000ff", "inside the rounded edge")
        mouseRelease(button, button.width / 2, button.height / 2)
        tryCompare(button.rippleEffectItem, "visible", false)
    }
}
