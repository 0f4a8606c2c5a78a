import QtQuick
import QtTest
import Sarvo 4.0

// AppSwitch: geometry and colours per style, taps and drags judged by the knob's position,
// `updateChecked`, assigned states, the pressed stretch of the iOS knob and the shadow switch.
TestCase {
    id: testCase
    name: "AppSwitch"
    width: 400
    height: 300
    when: windowShown
    visible: true

    function dp(value) { return value }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value }
    }

    Component {
        id: switchComponent
        AppSwitch {
            x: 100
            y: 100
        }
    }

    SignalSpy { id: toggledSpy; signalName: "toggled" }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
    }

    function init() {
        Theme.reset(false)
        toggledSpy.clear()
    }

    function create(properties) {
        var control = createTemporaryObject(switchComponent, testCase, properties || {})
        toggledSpy.target = control
        return control
    }

    function parts(control) {
        var inner = control.children[0]
        var container = inner.indicator
        return {
            inner: inner,
            track: inner.background,
            container: container,
            knob: container.children[1],
        }
    }

    // Waits for the knob to come to rest where `knobPosition` puts it.
    function settle(control) {
        var c = parts(control).container
        tryVerify(function () {
            return Math.abs(c.x - (c.knobPosition + c.xLeft)) < 1e-9
        })
    }

    function colorIs(actual, expected, what) {
        var a = "" + Qt.tint(actual, "transparent")
        var e = "" + Qt.tint(expected, "transparent")
        verify(a === e, what + ": " + a + " != " + e)
    }

    function test_geometry_data() {
        return [
            { tag: "android", platform: "android", height: 20, width: 20 / 0.58,
              trackHeight: 20 / 1.5, border: 0, knob: 20 },
            { tag: "ios", platform: "ios", height: 30, width: 50, trackHeight: 30,
              border: 1.44, knob: 30 - 2 * 1.44 },
            { tag: "desktop", platform: "linux", height: 30, width: 50, trackHeight: 30,
              border: 1.44, knob: 30 - 2 * 1.44 },
        ]
    }

    function test_geometry(data) {
        Theme.platform = data.platform
        var control = create()
        var p = parts(control)
        compare(control.height, data.height)
        fuzzyCompare(control.width, data.width, 1e-9)
        fuzzyCompare(p.track.height, data.trackHeight, 1e-9)
        compare(p.track.width, control.width)
        fuzzyCompare(p.track.y, (data.height - data.trackHeight) / 2, 1e-9)
        compare(p.track.radius, p.track.height)
        fuzzyCompare(control.backgroundBorderWidth, data.border, 1e-9)
        fuzzyCompare(control.knobBorderWidth, data.border, 1e-9)
        fuzzyCompare(p.knob.height, data.knob, 1e-9)
        fuzzyCompare(p.knob.width, data.knob, 1e-9)
        compare(p.knob.radius, p.knob.height / 2)
        var shadow = Math.floor(data.height * 0.1)
        compare(p.container.shadowRadius, shadow)
        fuzzyCompare(p.container.height, data.knob + 2 * shadow, 1e-9)
        // Off: the knob's left edge at the border; on: its right edge just inside it.
        var knobLeft = p.container.x + p.knob.x
        fuzzyCompare(knobLeft, data.border, 1e-9)
        control.checked = true
        settle(control)
        fuzzyCompare(p.container.x + p.knob.x + p.knob.width, control.width - data.border, 1e-9)
    }

    function test_onlyHeightSet() {
        var control = create({ height: 60 })
        compare(control.width, 50)
        compare(control.height, 60)
    }

    function test_colours_data() {
        return [
            { tag: "android", platform: "android", on: "tintLightColor", onPressed:
              "tintLightColor", off: "controlBackgroundColor", knobOn: "tintColor",
              knobOff: "white", knobBorder: "transparent" },
            { tag: "ios", platform: "ios", on: "tintColor", onPressed: "tintLightColor",
              off: "white", knobOn: "white", knobOff: "white", knobBorder: "offPressed" },
            { tag: "desktop", platform: "linux", on: "tintColor", onPressed: "tintLightColor",
              off: "white", knobOn: "white", knobOff: "white", knobBorder: "offPressed" },
        ]
    }

    function themed(name) {
        if (name === "white" || name === "transparent")
            return Qt.color(name)
        if (name === "offPressed")
            return Qt.lighter(Theme.colors.controlBackgroundColor, 1.1)
        return Theme.colors[name]
    }

    function test_colours(data) {
        Theme.platform = data.platform
        var control = create()
        var p = parts(control)
        colorIs(control.backgroundColorOn, themed(data.on), "on")
        colorIs(control.backgroundColorOnPressed, themed(data.onPressed), "on pressed")
        colorIs(control.backgroundColorOff, themed(data.off), "off")
        colorIs(control.backgroundColorOffPressed, themed("offPressed"), "off pressed")
        colorIs(control.knobColorOn, themed(data.knobOn), "knob on")
        colorIs(control.knobColorOff, themed(data.knobOff), "knob off")
        colorIs(control.knobBorderColor, themed(data.knobBorder), "knob border")
        colorIs(p.track.color, control.backgroundColorOff, "track off")
        colorIs(p.track.border.color, control.backgroundColorOffPressed, "border off")
        control.checked = true
        tryVerify(function () {
            return "" + p.track.color === "" + control.backgroundColorOn
        })
        colorIs(p.track.border.color, control.backgroundColorOn, "border on")
        tryVerify(function () { return "" + p.knob.color === "" + control.knobColorOn })
        mousePress(control)
        tryVerify(function () {
            return "" + p.track.color === "" + control.backgroundColorOnPressed
        })
        mouseRelease(control)
        tryVerify(function () {
            return "" + p.track.color === "" + control.backgroundColorOff
        })
        tryVerify(function () { return "" + p.knob.color === "" + control.knobColorOff })
    }

    function test_tap_data() {
        return [
            { tag: "still", move: 0, from: false, to: true },
            { tag: "moved 2 dp", move: 2, from: false, to: true },
            { tag: "moved back 2 dp", move: -2, from: true, to: false },
        ]
    }

    function test_tap(data) {
        var control = create({ checked: data.from })
        mousePress(control, 25, 15)
        if (data.move !== 0)
            mouseMove(control, 25 + data.move, 15)
        mouseRelease(control, 25 + data.move, 15)
        compare(control.checked, data.to)
        compare(toggledSpy.count, 1)
        verify(!control.pressed)
        compare(parts(control).inner.pressedX, -1)
        verify(!parts(control).inner.dragged)
        settle(control)
    }

    // Without borders the geometry is whole: the knob 30 wide, xLeft -3, xRight 17, the
    // middle at 7 and a move range of 20.
    function createBorderless(properties) {
        var control = create(properties)
        control.backgroundBorderWidth = 0
        control.knobBorderWidth = 0
        var c = parts(control).container
        compare([c.xLeft, c.xRight, c.xMiddle, c.moveRange], [-3, 17, 7, 20])
        settle(control)
        return control
    }

    function dragTo(control, fromX, path) {
        mousePress(control, fromX, 15)
        for (var i = 0; i < path.length; ++i) {
            mouseMove(control, path[i], 15)
            wait(10)
        }
        settle(control)
    }

    function test_drag_data() {
        return [
            { tag: "across to on", from: false, press: 10, path: [16, 22, 30], checked: true,
              toggles: 1 },
            { tag: "back to its side", from: false, press: 10, path: [20, 24, 14], checked: false,
              toggles: 0 },
            { tag: "away and back to the press point", from: false, press: 10,
              path: [20, 10], checked: false, toggles: 0 },
            { tag: "away and back while on", from: true, press: 40, path: [30, 40],
              checked: true, toggles: 0 },
            { tag: "exactly in the middle means off", from: true, press: 40, path: [35, 30],
              checked: false, toggles: 1 },
            { tag: "just past the middle", from: false, press: 10, path: [15, 20, 21],
              checked: true, toggles: 1 },
            { tag: "far beyond the track", from: false, press: 10, path: [60, 120],
              checked: true, toggles: 1 },
        ]
    }

    function test_drag(data) {
        var control = createBorderless({ checked: data.from })
        var c = parts(control).container
        dragTo(control, data.press, data.path)
        verify(parts(control).inner.dragged)
        compare(control.effectiveChecked, data.checked)
        var last = data.path[data.path.length - 1]
        mouseRelease(control, last, 15)
        compare(control.checked, data.checked)
        compare(toggledSpy.count, data.toggles)
        settle(control)
        compare(c.x, data.checked ? 17 : -3)
    }

    function test_knobFollowsThePointerWithinTheTrack() {
        var control = createBorderless()
        var c = parts(control).container
        dragTo(control, 10, [15, 18])
        compare(c.x, 8 - 3)
        verify(!control.effectiveChecked, "short of the middle the colours stay off")
        mouseMove(control, 21, 15)
        settle(control)
        compare(c.x, 11 - 3)
        verify(control.effectiveChecked, "beyond the middle the colours preview on")
        mouseMove(control, -40, 15)
        settle(control)
        compare(c.x, -3)
        verify(!control.effectiveChecked)
        mouseRelease(control, -40, 15)
    }

    function test_updateCheckedFalse() {
        var control = createBorderless({ updateChecked: false })
        var c = parts(control).container
        mouseClick(control)
        compare(toggledSpy.count, 1)
        verify(!control.checked)
        settle(control)
        compare(c.x, -3)
        control.setChecked(true)
        compare(toggledSpy.count, 2)
        verify(!control.checked)
        dragTo(control, 10, [20, 30])
        mouseRelease(control, 30, 15)
        compare(toggledSpy.count, 3)
        verify(!control.checked)
        settle(control)
        compare(c.x, -3)
    }

    function test_functions() {
        var control = create()
        control.setChecked(false)
        compare(toggledSpy.count, 0)
        control.toggle()
        verify(control.checked)
        compare(toggledSpy.count, 1)
        control.setChecked(true)
        compare(toggledSpy.count, 1)
        control.setChecked(false)
        verify(!control.checked)
        compare(toggledSpy.count, 2)
    }

    function test_assignedStateSlidesWithoutToggled() {
        var control = createBorderless()
        var c = parts(control).container
        verify(control.loaded)
        control.checked = true
        compare(toggledSpy.count, 0)
        verify(c.x < 17, "the knob slides")
        tryCompare(c, "x", 17)
        control.checked = false
        tryCompare(c, "x", -3)
        compare(toggledSpy.count, 0)
    }

    function test_iosKnobStretchesWhilePressed_data() {
        return [
            { tag: "off", checked: false },
            { tag: "on", checked: true },
        ]
    }

    function test_iosKnobStretchesWhilePressed(data) {
        Theme.platform = "ios"
        var control = createBorderless({ checked: data.checked })
        var p = parts(control)
        mousePress(control, 25, 15)
        fuzzyCompare(p.container.pressedKnobWidth, 6, 1e-9)
        tryVerify(function () { return Math.abs(p.knob.width - 36) < 1e-9 })
        settle(control)
        var left = p.container.x + p.knob.x
        if (data.checked)
            fuzzyCompare(left + p.knob.width, 50, 1e-9)
        else
            fuzzyCompare(left, 0, 1e-9)
        mouseRelease(control, 25, 15)
        tryCompare(p.knob, "width", 30)
    }

    function test_noStretchOutsideIos_data() {
        return [ { tag: "android", platform: "android" }, { tag: "desktop", platform: "osx" } ]
    }

    function test_noStretchOutsideIos(data) {
        Theme.platform = data.platform
        var control = create()
        var p = parts(control)
        var width = p.knob.width
        mousePress(control)
        compare(p.container.pressedKnobWidth, 0)
        wait(200)
        compare(p.knob.width, width)
        mouseRelease(control)
    }

    function test_disabledTakesNoInput() {
        var control = create()
        var p = parts(control)
        control.enabled = false
        mouseClick(control)
        verify(!control.checked)
        compare(toggledSpy.count, 0)
        colorIs(p.track.color, control.backgroundColorOff, "no disabled look")
    }

    function test_dropShadowLayer() {
        var control = create()
        var p = parts(control)
        verify(p.container.layer.enabled)
        control.dropShadow = false
        verify(!p.container.layer.enabled)
        // The stand-in of the WebAssembly platform loads nothing here.
        verify(!p.container.children[0].active)
    }

    function test_pressCancelledChangesNothing() {
        var control = createBorderless()
        var inner = parts(control).inner
        dragTo(control, 10, [20, 30])
        verify(inner.dragged)
        // Hiding the control ungrabs the pointer: the press ends as cancelled.
        control.visible = false
        verify(!control.pressed)
        verify(!control.checked)
        compare(toggledSpy.count, 0)
        verify(!inner.dragged)
        compare(inner.pressedX, -1)
        control.visible = true
        mouseRelease(control, 30, 15)
    }

    function test_rippleFollowsTheKnob() {
        Theme.platform = "android"
        var control = create()
        var p = parts(control)
        var ripple = null
        for (var i = 0; i < p.inner.children.length; ++i) {
            if (p.inner.children[i].rippleEffect !== undefined)
                ripple = p.inner.children[i]
        }
        verify(ripple !== null)
        compare(ripple.x, -20)
        compare(ripple.width, control.width + 40)
        compare(ripple.rippleEffect.radius, 20)
        verify(!ripple.rippleEffect.fixedPosition)
        verify(ripple.centerAnimation)
        compare(ripple.rippleEffect.touchPoint,
                Qt.point(20 + p.container.x + p.knob.width / 2, ripple.height / 2))
    }
}
