import QtQuick
import QtTest
import Sarvo 4.0
import "qrc:/qml/Sarvo/core" as Core

// The draggable frame-rate panel and the plain frame counter of the content item.
TestCase {
    id: testCase
    name: "FpsDisplays"
    width: 600
    height: 400
    when: windowShown
    visible: true

    // What the window offers by name.
    function dp(value) { return value }

    Item {
        id: area
        width: 600
        height: 400

        FpsMeter {
            id: meter
        }
    }

    function init() {
        meter.x = 0
        meter.y = 0
        meter.dragEnabled = true
    }

    function test_panel() {
        compare(meter.width, 256)
        compare(meter.height, 120)
        verify(Qt.colorEqual(meter.textColor, "white"))
        verify(meter.textVisible)
        verify(meter.dragEnabled)
        verify(Qt.colorEqual(meter.backgroundColor, "#111122"))
        verify(Qt.colorEqual(meter.targetColor, "red"))
        verify(Qt.colorEqual(meter.sampleColor, "white"))
        tryVerify(function () { return meter.fps > 0 }, 5000)
        var label = meter.children[1]
        compare(label.text, "FPS: " + meter.fps)
        compare(label.x, 10)
        compare(label.y, 5)
        meter.textVisible = false
        verify(!label.visible)
        meter.textVisible = true
    }

    function test_dragInside() {
        mouseDrag(meter, 20, 20, 100, 50)
        verify(meter.x > 0 && meter.x < 600 - 256, meter.x)
        verify(meter.y > 0 && meter.y < 400 - 120, meter.y)
    }

    function test_dragAgainstBottomRight() {
        mouseDrag(meter, 20, 20, 1000, 1000)
        compare(meter.x, 600 - 256)
        compare(meter.y, 400 - 120)
    }

    function test_dragAgainstTopLeft() {
        meter.x = 50
        meter.y = 50
        mouseDrag(meter, 100, 100, -300, -300)
        compare(meter.x, 0)
        compare(meter.y, 0)
    }

    function test_dragDisabled() {
        meter.dragEnabled = false
        mouseDrag(meter, 20, 20, 100, 100)
        compare(meter.x, 0)
        compare(meter.y, 0)
    }

    Item {
        id: host
        width: 300
        height: 200

        Core.FPSDisplay {
            id: display
        }
    }

    function test_counterDisabledByDefault() {
        verify(!display.enabled)
        verify(!display.visible)
        var t = display.t
        var frames = display.frame
        wait(100)
        compare(display.t, t)
        compare(display.frame, frames)
    }

    function test_counter() {
        compare(display.z, 9999)
        compare(display.font.pixelSize, 24)
        verify(Qt.colorEqual(display.color, "#ffffff"))
        compare(display.x, 5)
        compare(display.y + display.height, 200 - 5)
        display.enabled = true
        verify(display.visible)
        tryVerify(function () { return display.frame > 0 }, 2000)
        tryVerify(function () { return Number(display.text) > 0 }, 3000)
        verify(Number(display.text) <= 60)
        display.enabled = false
        verify(!display.visible)
        var shown = display.text
        var frames = display.frame
        wait(100)
        compare(display.frame, frames)
        compare(display.text, shown)
    }

    function test_counterNeverAbove60() {
        display.frame = 150
        display._sample()
        compare(display.text, "60")
        compare(display.frame, 0)
        display.frame = 42
        display._sample()
        compare(display.text, "42")
    }
}
