import QtQuick
import QtQuick.Controls
import QtTest
import Sarvo 4.0

// AppSlider, AppRangeSlider and AppSliderHandle: values and steps through input, where the
// knobs and the tinted parts go, sizes, knob looks per platform style and the colour
// defaults that follow each other.
TestCase {
    id: testCase
    name: "Sliders"
    width: 600
    height: 400
    when: windowShown
    visible: true

    function dp(value) { return value }
    function sp(value) { return value }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value }
    }

    Component {
        id: sliderComponent
        AppSlider {
            x: 20
            y: 20
            width: 312
        }
    }

    Component {
        id: bareSliderComponent
        AppSlider {}
    }

    Component {
        id: bareRangeComponent
        AppRangeSlider {}
    }

    Component {
        id: rangeComponent
        AppRangeSlider {
            x: 20
            y: 100
            width: 312
        }
    }

    SignalSpy { id: movedSpy; signalName: "moved" }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
    }

    function init() {
        Theme.reset(false)
        movedSpy.clear()
    }

    function slider(properties) {
        var s = createTemporaryObject(sliderComponent, testCase, properties || {})
        movedSpy.target = s
        return s
    }

    function range(properties) {
        return createTemporaryObject(rangeComponent, testCase, properties || {})
    }

    function colorIs(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " != " + expected)
    }

    function test_sizes() {
        var s = createTemporaryObject(bareSliderComponent, testCase)
        compare(s.padding, 6)
        compare(s.handle.width, 27)
        compare(s.implicitWidth, 200 + 12)
        compare(s.implicitHeight, 27 + 12)
        var r = createTemporaryObject(bareRangeComponent, testCase)
        compare(r.implicitWidth, 212)
        compare(r.implicitHeight, 39)
    }

    function test_knobSize_data() {
        return [
            { tag: "desktop", platform: "linux", size: 27, shadow: true, color: "white" },
            { tag: "ios", platform: "ios", size: 27, shadow: true, color: "white" },
            { tag: "android", platform: "android", size: 13, shadow: false, color: "tint" },
        ]
    }

    function test_knobSize(data) {
        Theme.platform = data.platform
        var s = slider()
        compare(s.handle.initialSize, data.size)
        compare(s.handle.implicitWidth, data.size)
        compare(s.knobShadow, data.shadow)
        compare(s.handle.dropShadow, data.shadow)
        colorIs(s.handle.knobColor, data.color === "tint" ? Theme.tintColor : data.color,
                "knob")
        compare(s.handle.control, s)
        compare(s.handle.horizontal, true)
    }

    function test_stepsByKeyboard_data() {
        return [
            { tag: "no step", from: 0, to: 1, step: 0, start: 0.5, key: Qt.Key_Right,
              presses: 1, value: 0.6, moved: 1 },
            { tag: "step 5", from: 0, to: 100, step: 5, start: 50, key: Qt.Key_Right,
              presses: 3, value: 65, moved: 3 },
            { tag: "down to the minimum", from: 0, to: 100, step: 20, start: 30,
              key: Qt.Key_Left, presses: 5, value: 0, moved: 2 },
            { tag: "up to the maximum", from: -10, to: 10, step: 4, start: 5,
              key: Qt.Key_Right, presses: 3, value: 10, moved: 2 },
        ]
    }

    function test_stepsByKeyboard(data) {
        var s = slider({ from: data.from, to: data.to, stepSize: data.step, value: data.start })
        s.forceActiveFocus()
        compare(s.handle.handleHasFocus, true)
        for (var i = 0; i < data.presses; ++i)
            keyClick(data.key)
        verify(Math.abs(s.value - data.value) < 1e-9, s.value)
        compare(s.handle.value, s.value)
        // Presses at an end move nothing.
        compare(movedSpy.count, data.moved)
    }

    function test_clickSnaps_data() {
        return [
            { tag: "no snapping", snap: Slider.NoSnap, step: 0, fraction: 0.37, value: 37 },
            { tag: "snap always", snap: Slider.SnapAlways, step: 10, fraction: 0.37, value: 40 },
            { tag: "snap on release", snap: Slider.SnapOnRelease, step: 25, fraction: 0.6,
              value: 50 },
        ]
    }

    function test_clickSnaps(data) {
        var s = slider({ from: 0, to: 100, stepSize: data.step, snapMode: data.snap })
        // The base type maps a press to a position along the knob's path.
        var travel = s.availableWidth - s.handle.width
        var x = s.leftPadding + s.handle.width / 2 + data.fraction * travel
        mouseClick(s, x, s.height / 2)
        verify(Math.abs(s.value - data.value) < 0.6, s.value)
    }

    function test_knobAndTint_data() {
        return [
            { tag: "start", value: 0 },
            { tag: "middle", value: 0.5 },
            { tag: "end", value: 1 },
            { tag: "quarter", value: 0.25 },
        ]
    }

    function test_knobAndTint(data) {
        var s = slider({ value: data.value })
        var track = s.background
        var tint = track.children[0]
        compare(s.availableWidth, 300)
        compare(s.handle.x, 6 + data.value * (300 - 27))
        compare(s.handle.y, 6 + (s.availableHeight - 27) / 2)
        compare([track.x, track.width, track.height], [6, 300, 3])
        compare(track.y, 6 + (s.availableHeight - 3) / 2)
        compare(tint.width, data.value * 300)
        compare(tint.height, 3)
        compare(track.scale, 1)
    }

    function test_vertical() {
        var s = slider({ orientation: Qt.Vertical, width: 39, height: 312, value: 0.25 })
        var track = s.background
        var tint = track.children[0]
        compare(s.handle.horizontal, false)
        compare([track.width, track.height], [3, 300])
        compare(track.x, 6 + (27 - 3) / 2)
        compare(tint.width, 3)
        compare(tint.height, 75)
        compare(tint.y, 300 - 75)
        // A quarter up from the bottom.
        compare(s.handle.y, 6 + 0.75 * (300 - 27))
        compare(s.handle.x, 6 + (27 - 27) / 2)
    }

    function test_rightToLeftMirrorsTrack() {
        var s = slider({ value: 0.25 })
        s.LayoutMirroring.enabled = true
        compare(s.mirrored, true)
        compare(s.background.scale, -1)
        compare(s.background.children[0].width, 75)
        compare(s.handle.x, 6 + 0.75 * (300 - 27))
    }

    function test_knobColours_data() {
        return [
            { tag: "border only", set: { knobBorderColor: "red", knobBorderWidth: 2 },
              face: "white", border: "red" },
            { tag: "colour", set: { knobColor: "blue" }, face: "blue", border: "blue" },
            { tag: "both", set: { knobColor: "blue", knobBorderColor: "red" }, face: "blue",
              border: "red" },
        ]
    }

    function test_knobColours(data) {
        var s = slider(data.set)
        var face = s.handle.children[0].children[0].children[1]
        colorIs(face.color, data.face, "face")
        colorIs(face.border.color, data.border, "border")
        compare(face.border.width, data.set.knobBorderWidth || 0)
        compare(face.radius, face.height / 2)
    }

    function test_androidPress() {
        Theme.platform = "android"
        var s = slider({ value: 0.5 })
        var scaler = s.handle.children[0]
        var ripple = null
        for (var i = 0; i < s.children.length; ++i) {
            if (s.children[i].mousePressed !== undefined)
                ripple = s.children[i]
        }
        verify(ripple !== null)
        var centre = s.handle.mapToItem(s, s.handle.width / 2, s.handle.height / 2)
        mousePress(s, centre.x, centre.y)
        compare(s.handle.handlePressed, true)
        tryCompare(scaler, "scale", 1.5)
        verify(ripple.visible)
        compare(ripple.x + ripple.width / 2, centre.x)
        mouseRelease(s, centre.x, centre.y)
        tryCompare(scaler, "scale", 1)
        tryCompare(ripple, "visible", false)
    }

    function test_desktopPressKeepsScale() {
        var s = slider({ value: 0.5 })
        var centre = s.handle.mapToItem(s, s.handle.width / 2, s.handle.height / 2)
        mousePress(s, centre.x, centre.y)
        compare(s.handle.children[0].scale, 1)
        mouseRelease(s, centre.x, centre.y)
    }

    function test_rangeValues() {
        var r = range({ from: 0, to: 100, stepSize: 10 })
        r.setValues(20, 70)
        compare(r.first.handle.value, 20)
        compare(r.second.handle.value, 70)
        r.first.handle.forceActiveFocus()
        compare(r.first.handle.handleHasFocus, true)
        compare(r.second.handle.handleHasFocus, false)
        keyClick(Qt.Key_Right)
        compare(r.first.value, 30)
        // The first knob cannot pass the second.
        r.first.value = 90
        verify(r.first.value <= r.second.value)
    }

    function test_rangeSegment_data() {
        return [
            { tag: "horizontal", vertical: false, first: 0.2, second: 0.7 },
            { tag: "vertical", vertical: true, first: 0.2, second: 0.7 },
            { tag: "same position", vertical: false, first: 0.5, second: 0.5 },
        ]
    }

    function test_rangeSegment(data) {
        var r = range(data.vertical ? { orientation: Qt.Vertical, width: 39, height: 312 } : {})
        r.setValues(data.first, data.second)
        var track = r.background
        var segment = track.children[0]
        var span = data.second - data.first
        // The segment lies on the track, from the first knob's position to the second's.
        if (!data.vertical) {
            compare(segment.x, data.first * 300)
            compare(segment.y, 0)
            compare(segment.width, span * 300)
            compare(segment.height, track.height)
            compare(r.first.handle.x, 6 + data.first * (300 - 27))
            compare(r.second.handle.x, 6 + data.second * (300 - 27))
        } else {
            compare(segment.x, 0)
            compare(segment.y, (1 - data.second) * 300)
            compare(segment.width, track.width)
            compare(segment.height, span * 300)
            compare(r.first.handle.y, 6 + (1 - data.first) * (300 - 27))
        }
    }

    function test_secondKnobFollowsFirst() {
        var r = range({ firstKnobColor: "blue", firstKnobBorderWidth: 3 })
        colorIs(r.secondKnobColor, "blue", "second colour")
        colorIs(r.second.handle.knobBorderColor, "blue", "second border")
        compare(r.second.handle.knobBorderWidth, 3)
        compare(r.second.handle.dropShadow, true)
        r.secondKnobColor = "red"
        r.firstKnobColor = "green"
        colorIs(r.second.handle.knobColor, "red", "own second colour")
        // Only the colour's binding was replaced; the border still follows the first knob.
        colorIs(r.second.handle.knobBorderColor, "green", "second border")
        compare(r.trackColor, Theme.controlBackgroundColor)
    }
}
