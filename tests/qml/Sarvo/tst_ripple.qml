import QtQuick
import QtQuick.Controls
import QtTest
import Sarvo 4.0
import "qrc:/qml/Sarvo/effects" as Effects

// The ripple effect, the ripple mouse area and the ripple container: placement, growth,
// shortened finishing, fades, hover overlays, cursors and the cancel of a press moved too far.
TestCase {
    id: testCase
    name: "Ripple"
    width: 400
    height: 400
    when: windowShown
    visible: true

    // dp(100), the cancel distance, is 200 pixels here.
    function dp(value) { return value * 2 }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * 2 }
    }

    Component {
        id: areaComponent
        RippleMouseArea {
            x: 50
            y: 50
            width: 300
            height: 200
        }
    }

    Component {
        id: effectComponent
        Item {
            property alias effect: bare
            width: 200
            height: 200
            RippleEffect {
                id: bare
                touchPoint: Qt.point(100, 100)
            }
        }
    }

    Component {
        id: buttonComponent
        Item {
            property alias button: control
            property alias container: ripples
            anchors.fill: parent
            Button {
                id: control
                x: 20
                y: 20
                width: 300
                height: 100
                hoverEnabled: true
                Effects.RippleContainer {
                    id: ripples
                    anchors.fill: parent
                    anchors.margins: 10
                    control: control
                }
            }
        }
    }

    SignalSpy { id: clickedSpy; signalName: "clicked" }
    SignalSpy { id: canceledSpy; signalName: "canceled" }

    function init() {
        Theme.app = fakeApp
        Theme.platform = "android"
        clickedSpy.clear()
        canceledSpy.clear()
        clickedSpy.target = null
        canceledSpy.target = null
    }

    function cleanup() {
        Theme.platform = "linux"
    }

    function effectOf(area) {
        return area.children[0].children[0]
    }

    function hoverOf(area) {
        return area.children[1]
    }

    // The grow animation's three parallel animations, for their whole-millisecond duration.
    function growAnimations(effect) {
        for (var i = 0; i < effect.data.length; ++i) {
            var d = effect.data[i]
            if (d.animations !== undefined && d.animations.length === 2)
                return d.animations[0].animations
        }
        return []
    }

    property int _created: 0

    // Outside every directory of the suite, so that only the module import can help.
    function createFromModule(source) {
        ++_created
        return Qt.createQmlObject(source, testCase,
                                  "file:///nonexistent/tst_ripple_dynamic_" + _created + ".qml")
    }

    function test_moduleEntries_data() {
        return [
            { tag: "RippleEffect", type: "RippleEffect", exported: true },
            { tag: "RippleMouseArea", type: "RippleMouseArea", exported: true },
            { tag: "AppText", type: "AppText", exported: true },
            { tag: "AppIcon", type: "AppIcon", exported: true },
            { tag: "AppButton", type: "AppButton", exported: true },
            { tag: "IconButton", type: "IconButton", exported: true },
            { tag: "RippleContainer", type: "RippleContainer", exported: false },
        ]
    }

    function test_moduleEntries(data) {
        var object = null
        try {
            object = createFromModule("import Sarvo\n" + data.type + " {}")
        } catch (e) {
            object = null
        }
        compare(object !== null, data.exported)
        if (object)
            object.destroy()
    }

    function test_effectDefaults() {
        var holder = createTemporaryObject(effectComponent, testCase)
        var effect = holder.effect
        verify(effect.circularBackground)
        verify(Qt.colorEqual(effect.backgroundColor, Qt.rgba(0, 0, 0, 0.05)))
        verify(Qt.colorEqual(effect.fillColor, Qt.rgba(0, 0, 0, 0.05)))
        compare(effect.duration, 500)
        verify(effect.fixedPosition)
        compare(effect.mouseArea, null)
        verify(!effect.mousePressed)
        compare(effect.radius, 150)
        compare(effect.width, 300)
        compare(effect.height, 300)
        compare(effect.maxAnimHeight, 300)
        compare(effect.fromAnimHeight, 30)
        compare([effect.pressedX, effect.pressedY], [150, 150])
        verify(!effect.visible)
        effect.circularBackground = false
        compare(effect.radius, 0)
        compare([effect.width, effect.height], [200, 200])
        compare(effect.maxAnimHeight, 250)
    }

    function test_startOnlyOnAndroid_data() {
        return [
            { tag: "android", platform: "android", starts: true },
            { tag: "desktop", platform: "linux", starts: false },
            { tag: "ios", platform: "ios", starts: false },
        ]
    }

    function test_startOnlyOnAndroid(data) {
        Theme.platform = data.platform
        var effect = createTemporaryObject(effectComponent, testCase).effect
        effect.startEffect(10, 20)
        compare(effect.running, data.starts)
        compare(effect.animating, data.starts)
        compare(effect.visible, data.starts)
        if (data.starts)
            tryCompare(effect, "visible", false)
    }

    function test_freshStartAtPointOrCentre() {
        var effect = createTemporaryObject(effectComponent, testCase).effect
        effect.duration = 100000
        effect.x = -40
        effect.y = -60
        effect.startEffect(10, 20)
        compare(effect.fromAnimHeight, 30)
        verify(effect.animHeight >= 30 && effect.animHeight < 40, effect.animHeight)
        verify(Math.abs(effect.pressedX - 50) < 1, effect.pressedX)
        verify(Math.abs(effect.pressedY - 80) < 1, effect.pressedY)
        effect.stopEffect()
        tryCompare(effect, "visible", false)
        effect.startEffect()
        verify(Math.abs(effect.pressedX - 150) < 1)
        verify(Math.abs(effect.pressedY - 150) < 1)
    }

    function test_restartKeepsCentreAndShortens() {
        var effect = createTemporaryObject(effectComponent, testCase).effect
        effect.duration = 100000
        effect.startEffect(0, 0)
        effect.stopEffect()
        // A ripple under way at 55 % of its diameter, finished by a 150 ms click ripple.
        effect.animating = true
        effect.animHeight = 0.55 * effect.maxAnimHeight
        effect.pressedX = 70
        effect.duration = 150
        effect.startEffect(300, 300)
        compare(effect.fromAnimHeight, 0.55 * 300)
        verify(Math.abs(effect.duration - 67.5) < 1e-9, effect.duration)
        var grow = growAnimations(effect)
        compare(grow.length, 3)
        compare(grow[0].duration, 67)
        verify(effect.pressedX >= 70 && effect.pressedX < 150, "centre kept: " + effect.pressedX)
        tryCompare(effect, "animHeight", 300)
        tryCompare(effect, "visible", false)
        verify(!effect.animating)
    }

    function test_durationWholeMilliseconds() {
        var effect = createTemporaryObject(effectComponent, testCase).effect
        effect.duration = 333.7
        var grow = growAnimations(effect)
        compare(grow.length, 3)
        for (var i = 0; i < 3; ++i)
            compare(grow[i].duration, 333)
    }

    function test_placementOnPress_data() {
        return [
            { tag: "fixed", fixed: true },
            { tag: "following", fixed: false },
        ]
    }

    function test_placementOnPress(data) {
        var holder = createTemporaryObject(effectComponent, testCase)
        var effect = holder.effect
        effect.fixedPosition = data.fixed
        effect.touchPoint = Qt.point(20, 30)
        effect.mousePressed = true
        compare([effect.x, effect.y], [20 - 150, 30 - 150])
        compare(effect.opacity, 1)
        compare(effect.animHeight, 0)
        verify(effect.visible, "pressed highlight shown")
        effect.touchPoint = Qt.point(60, 70)
        if (data.fixed)
            compare([effect.x, effect.y], [20 - 150, 30 - 150])
        else
            compare([effect.x, effect.y], [60 - 150, 70 - 150])
        effect.mousePressed = false
        verify(!effect.visible)
    }

    function test_cancelWithoutMouseAreaOnlyFades() {
        var effect = createTemporaryObject(effectComponent, testCase).effect
        effect.duration = 100000
        effect.startEffect()
        effect.stopEffectAndCancel()
        verify(effect.shouldCancel)
        // A second cancel during the fade is ignored.
        effect.stopEffectAndCancel()
        tryCompare(effect, "visible", false)
        tryCompare(effect, "shouldCancel", false)
    }

    function test_areaDefaults_data() {
        return [
            { tag: "android", platform: "android", hover: false, cursor: Qt.ArrowCursor },
            { tag: "desktop", platform: "linux", hover: true, cursor: Qt.PointingHandCursor },
            { tag: "ios", platform: "ios", hover: false, cursor: Qt.ArrowCursor },
        ]
    }

    function test_areaDefaults(data) {
        Theme.platform = data.platform
        var area = createTemporaryObject(areaComponent, testCase)
        compare(area.hoverEnabled, data.hover)
        compare(area.hoverEffectEnabled, data.hover)
        compare(area.cursorShape, data.cursor)
        compare(hoverOf(area).visible, data.hover)
        verify(area.rippleEffectEnabled)
        compare(area.clickedDuration, 150)
        var effect = effectOf(area)
        compare(area.radius, 150)
        compare(area.pressedDuration, 300)
        verify(!area.clip, "a circle may extend beyond the area")
        area.enabled = false
        compare(area.cursorShape, Qt.ArrowCursor)
        verify(!area.visible)
        area.circularBackground = false
        area.radius = 0
        verify(area.clip)
        compare(effect.width, 300)
    }

    function test_tapRipple() {
        var area = createTemporaryObject(areaComponent, testCase)
        var effect = effectOf(area)
        clickedSpy.target = area
        mousePress(area, 100, 50)
        verify(effect.visible)
        compare([effect.x, effect.y], [100 - 150, 50 - 150])
        compare(effect.animHeight, 0)
        verify(!effect.running)
        mouseRelease(area, 100, 50)
        compare(clickedSpy.count, 1)
        compare(effect.duration, 150)
        compare(effect.fromAnimHeight, 30)
        verify(effect.running, "the click ripple grows")
        tryCompare(effect, "visible", false)
        // No slow ripple follows a short tap.
        wait(300)
        verify(!effect.visible)
        verify(!effect.running)
    }

    function test_heldRipple() {
        var area = createTemporaryObject(areaComponent, testCase)
        var effect = effectOf(area)
        mousePress(area, 100, 50)
        tryVerify(function () { return effect.running }, 2000)
        compare(effect.duration, 300)
        tryCompare(effect, "animHeight", 300)
        verify(!effect.running)
        verify(effect.animating, "held at full size")
        verify(effect.visible)
        compare(effect.opacity, 1)
        mouseRelease(area, 100, 50)
        compare(effect.animHeight, 300)
        tryCompare(effect, "visible", false)
        verify(!effect.animating)
    }

    function test_cancelOnMove_data() {
        return [
            { tag: "android far", platform: "android", cancel: true, move: 150, moveY: 70 },
            { tag: "desktop far", platform: "linux", cancel: true, move: 150, moveY: 70 },
            { tag: "near", platform: "android", cancel: false, move: 150, moveY: 40 },
            { tag: "switched off", platform: "android", cancel: false, move: 190, moveY: 90,
              off: true },
        ]
    }

    function test_cancelOnMove(data) {
        Theme.platform = data.platform
        var area = createTemporaryObject(areaComponent, testCase)
        if (data.off)
            area.cancelOnMouseMove = false
        clickedSpy.target = area
        canceledSpy.target = area
        mousePress(area, 10, 10)
        mouseMove(area, 10 + data.move, 10 + data.moveY)
        compare(area.pressDelta, data.off ? 0 : data.move + data.moveY)
        if (data.cancel) {
            tryCompare(canceledSpy, "count", 1)
            verify(!area.pressed)
            mouseRelease(area, 10 + data.move, 10 + data.moveY)
            compare(clickedSpy.count, 0)
            tryCompare(area, "visible", true)
            // The area takes input again.
            mouseClick(area, 20, 20)
            compare(clickedSpy.count, 1)
        } else {
            wait(250)
            verify(area.pressed)
            mouseRelease(area, 10 + data.move, 10 + data.moveY)
            compare(canceledSpy.count, 0)
            compare(clickedSpy.count, 1)
        }
    }

    function test_disabledAfterCancelPauseStaysHidden() {
        var area = createTemporaryObject(areaComponent, testCase)
        mousePress(area, 10, 10)
        mouseMove(area, 250, 10)
        tryCompare(area, "visible", false)
        mouseRelease(area, 250, 10)
        area.enabled = false
        wait(200)
        verify(!area.visible)
        area.enabled = true
        verify(area.visible)
    }

    function test_rippleLayerSwitchedOff() {
        var area = createTemporaryObject(areaComponent, testCase)
        area.rippleEffectEnabled = false
        verify(!area.children[0].visible)
        Theme.platform = "linux"
        compare(area.cursorShape, Qt.PointingHandCursor)
        verify(hoverOf(area).visible)
    }

    function test_hoverOverlay() {
        Theme.platform = "linux"
        var area = createTemporaryObject(areaComponent, testCase)
        var overlay = hoverOf(area)
        mouseMove(testCase, 5, 5)
        compare(overlay.opacity, 0)
        verify(Qt.colorEqual(overlay.color, Qt.rgba(0, 0, 0, 0.05)))
        mouseMove(area, 30, 30)
        tryCompare(overlay, "opacity", 1)
        mouseMove(testCase, 5, 5)
        tryCompare(overlay, "opacity", 0)
    }

    function test_overridePressedState() {
        var area = createTemporaryObject(areaComponent, testCase)
        var effect = effectOf(area)
        area.overridePressedState = true
        verify(area.internalPressed)
        compare(effect.duration, 150)
        verify(effect.running)
        tryCompare(effect, "animHeight", 300)
        verify(effect.visible, "shown as pressed")
        area.overridePressedState = false
        tryCompare(effect, "visible", false)
    }

    function test_containerTap() {
        var holder = createTemporaryObject(buttonComponent, testCase)
        var button = holder.button
        var container = holder.container
        var effect = container.rippleEffect
        var pressedSpy = signalSpy.createObject(testCase, { target: container,
                                                             signalName: "pressed" })
        var releasedSpy = signalSpy.createObject(testCase, { target: container,
                                                              signalName: "released" })
        clickedSpy.target = button
        compare(effect.radius, 300)
        compare(container.pressedDuration, 600)
        mousePress(button, 60, 40)
        compare(pressedSpy.count, 1)
        compare([container.pressDownX, container.pressDownY], [60, 40])
        verify(effect.visible)
        // The press point lies 10 pixels further in inside the inset container.
        compare([effect.x, effect.y], [50 - 300, 30 - 300])
        mouseRelease(button, 60, 40)
        compare(releasedSpy.count, 1)
        compare(clickedSpy.count, 1)
        compare(effect.duration, 150)
        tryCompare(effect, "visible", false)
        wait(300)
        verify(!effect.running)
        pressedSpy.destroy()
        releasedSpy.destroy()
    }

    function test_containerHeldAndMoved() {
        var holder = createTemporaryObject(buttonComponent, testCase)
        var button = holder.button
        var container = holder.container
        var effect = container.rippleEffect
        clickedSpy.target = button
        mousePress(button, 20, 20)
        tryVerify(function () { return effect.running }, 2000)
        compare(effect.duration, 600)
        mouseMove(button, 150, 90)
        compare(container.pressDelta, 200)
        verify(!effect.shouldCancel, "not beyond dp(100) yet")
        mouseMove(button, 170, 90)
        compare(container.pressDelta, 220)
        verify(effect.shouldCancel)
        // Without a mouse area the press goes on; only the ripple fades.
        tryCompare(effect, "opacity", 0)
        verify(button.pressed)
        // The control's own click logic is untouched.
        mouseRelease(button, 170, 90)
        compare(clickedSpy.count, 1)
    }

    function test_containerHover() {
        Theme.platform = "linux"
        var holder = createTemporaryObject(buttonComponent, testCase)
        var container = holder.container
        var overlay = container.children[0].children[1]
        verify(overlay.visible)
        mouseMove(holder.button, 50, 50)
        tryCompare(overlay, "opacity", 1)
        holder.button.enabled = false
        tryCompare(overlay, "opacity", 0)
    }

    function test_containerRoundedCornersMask() {
        var holder = createTemporaryObject(buttonComponent, testCase)
        var clipper = holder.container.children[0]
        verify(clipper.clip)
        verify(!clipper.layer.enabled, "a square control needs no mask pass")
        var rounded = Qt.createQmlObject(
            "import QtQuick; import QtQuick.Controls; import \"qrc:/qml/Sarvo/effects\";"
            + "Button { property real radius: 12; property alias ripples: rc;"
            + " width: 100; height: 40;"
            + " RippleContainer { id: rc; anchors.fill: parent; control: parent } }", testCase)
        var roundedClipper = rounded.ripples.children[0]
        verify(roundedClipper.layer.enabled)
        var masks = 0
        for (var i = 0; i < rounded.ripples.children.length; ++i) {
            var child = rounded.ripples.children[i]
            if (child.radius === 12 && !child.visible)
                ++masks
        }
        compare(masks, 1, "an invisible mask with the control's corner radius")
        rounded.radius = 0
        verify(!roundedClipper.layer.enabled)
        rounded.destroy()
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
