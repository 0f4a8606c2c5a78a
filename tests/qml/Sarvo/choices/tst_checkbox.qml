import QtQuick
import QtTest
import Sarvo 4.0

// AppCheckBox: toggling by click and by code, signals, the disabled state, sizes with and
// without a label, colours per state and the check-mark glyph per platform style.
TestCase {
    id: testCase
    name: "AppCheckBox"
    width: 400
    height: 300
    when: windowShown
    visible: true

    function dp(value) { return value * 2 }
    function sp(value) { return value * 1.5 }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * 2 }
    }

    Component {
        id: checkBoxComponent
        AppCheckBox {
            x: 20
            y: 20
        }
    }

    SignalSpy { id: clickedSpy; signalName: "clicked" }
    SignalSpy { id: toggledSpy; signalName: "toggled" }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
    }

    function init() {
        Theme.reset(false)
        clickedSpy.clear()
        toggledSpy.clear()
    }

    function create(properties) {
        var box = createTemporaryObject(checkBoxComponent, testCase, properties || {})
        clickedSpy.target = box
        toggledSpy.target = box
        return box
    }

    function parts(box) {
        var indicator = box.indicator
        return {
            fillOff: indicator.children[0],
            markOff: indicator.children[0].children[0],
            fillOn: indicator.children[1],
            markOn: indicator.children[1].children[0],
            border: indicator.children[2],
            label: box.contentItem
        }
    }

    function colorIs(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " != " + expected)
    }

    function test_clickToggles() {
        var box = create({ text: "Remember me" })
        verify(!box.checked)
        mouseClick(box, 5, box.height / 2)
        verify(box.checked)
        compare(clickedSpy.count, 1)
        compare(toggledSpy.count, 1)
        // A click on the label counts as well.
        mouseClick(box.contentItem, 5, box.contentItem.height / 2)
        verify(!box.checked)
        compare(clickedSpy.count, 2)
        compare(toggledSpy.count, 2)
    }

    function test_keyboardToggles() {
        var box = create({ text: "Keyboard" })
        box.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(box.checked)
        compare(toggledSpy.count, 1)
    }

    function test_disabledTakesNoInput() {
        var box = create({ text: "Off limits", enabled: false })
        mouseClick(box, 5, box.height / 2)
        verify(!box.checked)
        compare(clickedSpy.count, 0)
        compare(toggledSpy.count, 0)
    }

    function test_updateCheckedIsKept() {
        var box = create({ updateChecked: false })
        compare(box.updateChecked, false)
        mouseClick(box, 5, box.height / 2)
        verify(box.checked)
    }

    function test_implicitSize_data() {
        return [
            { tag: "no text", text: "" },
            { tag: "short text", text: "A" },
            { tag: "long text", text: "Show only my own worklogs" },
        ]
    }

    function test_implicitSize(data) {
        var box = create({ text: data.text })
        var label = parts(box).label
        compare(box.checkBoxSize, 40)
        compare(box.spacing, 24)
        if (data.text === "") {
            verify(!label.visible)
            compare(box.implicitWidth, 40)
            compare(box.implicitHeight, 40)
        } else {
            verify(label.visible)
            verify(label.implicitWidth > 0)
            compare(box.implicitWidth, label.implicitWidth + 24 + 40)
            compare(box.implicitHeight, Math.max(label.implicitHeight, 40))
            // The label starts beside the box.
            compare(label.x, 40 + 24)
            compare(label.font.pixelSize, 24)
        }
    }

    function test_checkedByCodeAnimates_data() {
        return [
            { tag: "check", from: false, to: true, factor: 0 },
            { tag: "uncheck", from: true, to: false, factor: 1 },
        ]
    }

    function test_checkedByCodeAnimates(data) {
        var box = create({ checked: data.from })
        var p = parts(box)
        tryCompare(p.fillOff, "sizeFactor", 1 - data.factor)
        box.checked = data.to
        // The animation starts from the old look rather than jumping to the new one.
        compare(p.fillOff.sizeFactor, 1 - data.factor)
        tryCompare(p.fillOff, "sizeFactor", data.factor)
        tryCompare(box.indicator, "size", 40)
        compare(p.fillOn.visible, data.to)
        compare(p.fillOff.visible, !data.to)
        compare(p.fillOn.width, data.to ? 40 : 0)
        // A font has no size 0: the hidden mark keeps a small one.
        compare(data.to ? p.markOn.size : p.markOff.size, box.iconSize)
        compare(toggledSpy.count, 0)
    }

    function test_sizeFollowsAfterAnimation() {
        var box = create()
        box.checked = true
        tryCompare(parts(box).fillOff, "sizeFactor", 0)
        tryCompare(box.indicator, "size", 40)
        box.checkBoxSize = 50
        compare(box.indicator.size, 50)
        compare(parts(box).fillOn.width, 50)
    }

    function test_colours_data() {
        return [
            { tag: "off", checked: false, enabled: true },
            { tag: "on", checked: true, enabled: true },
            { tag: "off disabled", checked: false, enabled: false },
            { tag: "on disabled", checked: true, enabled: false },
        ]
    }

    function test_colours(data) {
        var box = create({
            text: "Colours", checked: data.checked, enabled: data.enabled,
            borderColorOff: "#100000", borderColorOn: "#200000",
            borderColorOffDisabled: "#300000", borderColorOnDisabled: "#400000",
            fillColorOff: "#001000", fillColorOn: "#002000",
            fillColorOffDisabled: "#003000", fillColorOnDisabled: "#004000",
            iconColorOff: "#000010", iconColorOn: "#000020",
            iconColorOffDisabled: "#000030", iconColorOnDisabled: "#000040",
            labelColorOff: "#101010", labelColorOn: "#202020",
            labelColorOffDisabled: "#303030", labelColorOnDisabled: "#404040"
        })
        var p = parts(box)
        var n = (data.checked ? 2 : 1) + (data.enabled ? 0 : 2)
        colorIs(p.border.border.color, "#" + n + "00000", "border")
        colorIs(p.label.color, "#" + n + "0" + n + "0" + n + "0", "label")
        // Each fill keeps its own colour; only the one of the state is drawn.
        var fillIndex = data.enabled ? 0 : 2
        colorIs(p.fillOff.color, "#00" + (1 + fillIndex) + "000", "unchecked fill")
        colorIs(p.fillOn.color, "#00" + (2 + fillIndex) + "000", "checked fill")
        colorIs(p.markOff.color, "#0000" + (1 + fillIndex) + "0", "unchecked mark")
        colorIs(p.markOn.color, "#0000" + (2 + fillIndex) + "0", "checked mark")
        compare(p.fillOff.visible, !data.checked)
        compare(p.fillOn.visible, data.checked)
    }

    function test_styleDefaults_data() {
        return [
            { tag: "ios", platform: "ios" },
            { tag: "android", platform: "android" },
            { tag: "desktop", platform: "linux" },
        ]
    }

    function test_styleDefaults(data) {
        Theme.platform = data.platform
        var box = create({ checked: true })
        var p = parts(box)
        compare(box.iconSize, dp(Theme.appCheckBox.iconSize))
        compare(box.radius, dp(Theme.appCheckBox.radius))
        compare(box.borderWidth, dp(Theme.appCheckBox.borderWidth))
        compare(box.labelFontSize, 24)
        colorIs(p.fillOn.color, Theme.appCheckBox.fillColorOn, "checked fill")
        colorIs(p.border.border.color, Theme.appCheckBox.borderColorOn, "checked border")
        colorIs(p.markOn.color, Theme.appCheckBox.iconColorOn, "checked mark")
        // A platform switch restyles the box at once.
        Theme.platform = data.platform === "android" ? "ios" : "android"
        colorIs(p.fillOn.color, Theme.appCheckBox.fillColorOn, "restyled fill")
    }

    function test_markGlyph_data() {
        return [
            { tag: "android default", platform: "android", iconType: "", glyph: "done",
              android: true },
            { tag: "android own", platform: "android", iconType: IconType.star,
              glyph: IconType.star, android: false },
            { tag: "desktop default", platform: "linux", iconType: "", glyph: IconType.check,
              android: false },
            { tag: "ios own", platform: "ios", iconType: IconType.heart, glyph: IconType.heart,
              android: false },
        ]
    }

    function test_markGlyph(data) {
        Theme.platform = data.platform
        var box = create({ checked: true, iconType: data.iconType })
        var p = parts(box)
        compare(p.markOn.textItem.text, data.glyph)
        compare(p.markOff.textItem.text, data.glyph)
        compare(p.markOn.textItem.font.family,
                data.android ? Theme.androidIconFont.name : Theme.iconFont.name)
    }

    function test_rippleAroundTheBox() {
        Theme.platform = "android"
        var box = create({ text: "Ripple" })
        var container = null
        for (var i = 0; i < box.children.length; ++i) {
            if (box.children[i].centerAnimation !== undefined)
                container = box.children[i]
        }
        verify(container !== null, "ripple container found")
        compare(container.control, box)
        compare(container.centerAnimation, true)
        compare(container.rippleEffect.radius, 48)
        compare(container.width, 40 + 2 * 48)
        compare(container.rippleEffect.fixedPosition, false)
        var centre = container.mapToItem(box, container.width / 2, container.height / 2)
        compare(centre.x, box.indicator.x + 20)
        compare(centre.y, box.indicator.y + 20)
    }
}
