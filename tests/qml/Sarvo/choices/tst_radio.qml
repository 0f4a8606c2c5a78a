import QtQuick
import QtQuick.Controls
import QtTest
import Sarvo 4.0

// AppRadio: exclusivity among siblings and within a button group, the value of the checked
// choice, sizes with and without a label, the two indicator forms and their animation, the
// disabled state and the colours per state.
TestCase {
    id: testCase
    name: "AppRadio"
    width: 400
    height: 400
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
        id: siblingsComponent
        Column {
            property alias first: first
            property alias second: second
            property alias third: third
            AppRadio { id: first; text: "Cloud"; value: "cloud"; checked: true }
            AppRadio { id: second; text: "Server"; value: "server" }
            AppRadio { id: third; text: "Offline"; value: { "kind": "offline" } }
        }
    }

    Component {
        id: groupComponent
        Row {
            property alias group: group
            property alias leftRadio: leftRadio
            property alias rightRadio: rightRadio
            ButtonGroup { id: group }
            Column { AppRadio { id: leftRadio; text: "Left"; value: 1; ButtonGroup.group: group } }
            Column { AppRadio { id: rightRadio; text: "Right"; value: 2; ButtonGroup.group: group } }
        }
    }

    Component {
        id: radioComponent
        AppRadio {
            x: 20
            y: 20
        }
    }

    SignalSpy { id: toggledSpy; signalName: "toggled" }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
    }

    function init() {
        Theme.reset(false)
        toggledSpy.clear()
    }

    function parts(radio) {
        var indicator = radio.indicator
        return {
            dotOff: indicator.children[0],
            dotOn: indicator.children[1],
            iconOff: indicator.children[2],
            iconOn: indicator.children[3],
            ring: indicator.children[4],
            ripple: indicator.children[5],
            label: radio.contentItem
        }
    }

    function colorIs(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " != " + expected)
    }

    function clickRadio(radio) {
        mouseClick(radio, radio.indicator.width / 2, radio.height / 2)
    }

    function test_siblingsAreExclusive() {
        var column = createTemporaryObject(siblingsComponent, testCase)
        clickRadio(column.second)
        verify(column.second.checked)
        verify(!column.first.checked)
        verify(!column.third.checked)
        clickRadio(column.third)
        verify(column.third.checked)
        verify(!column.second.checked)
        compare(column.third.value.kind, "offline")
    }

    function test_clickingCheckedKeepsIt() {
        var column = createTemporaryObject(siblingsComponent, testCase)
        toggledSpy.target = column.first
        clickRadio(column.first)
        verify(column.first.checked)
        compare(toggledSpy.count, 0)
    }

    function test_checkedFromCodeUnchecksSiblings() {
        var column = createTemporaryObject(siblingsComponent, testCase)
        column.second.checked = true
        verify(!column.first.checked)
    }

    function test_groupAcrossParents() {
        var row = createTemporaryObject(groupComponent, testCase)
        compare(row.group.checkedButton, null)
        clickRadio(row.leftRadio)
        compare(row.group.checkedButton.value, 1)
        clickRadio(row.rightRadio)
        compare(row.group.checkedButton.value, 2)
        verify(!row.leftRadio.checked)
    }

    function test_disabledTakesNoInput() {
        var column = createTemporaryObject(siblingsComponent, testCase)
        column.second.enabled = false
        clickRadio(column.second)
        verify(!column.second.checked)
        verify(column.first.checked)
    }

    function test_sizes_data() {
        return [
            { tag: "no text", text: "" },
            { tag: "text", text: "Jira Server" },
        ]
    }

    function test_sizes(data) {
        var radio = createTemporaryObject(radioComponent, testCase, { text: data.text })
        var label = parts(radio).label
        compare(radio.indicator.width, 52)
        compare(radio.indicator.height, 52)
        if (data.text === "") {
            compare(radio.spacing, 0)
            verify(!label.visible)
            compare(radio.implicitWidth, 52)
        } else {
            compare(radio.spacing, 24)
            verify(label.visible)
            compare(label.leftPadding, 52 + 24)
            verify(radio.implicitWidth > 52 + 24)
            compare(radio.implicitWidth, label.implicitWidth)
            compare(label.font.pixelSize, 24)
        }
    }

    function test_forms_data() {
        return [
            { tag: "ring", useIcons: false },
            { tag: "icons", useIcons: true },
        ]
    }

    function test_forms(data) {
        var radio = createTemporaryObject(radioComponent, testCase,
                                          { useIcons: data.useIcons, checked: true })
        var p = parts(radio)
        tryCompare(radio.indicator, "sizeFactor", 1)
        compare(p.ring.visible, !data.useIcons)
        compare(p.dotOn.visible, !data.useIcons)
        compare(p.dotOff.visible, !data.useIcons)
        compare(p.iconOn.visible, data.useIcons)
        compare(p.iconOff.visible, false)
        compare(p.ripple.radius, data.useIcons ? radio.iconSize * 1.2 : radio.circleSize)
        compare(p.ripple.width, 52 * 1.5)
    }

    function test_checkAnimates_data() {
        return [
            { tag: "ring", useIcons: false },
            { tag: "icons", useIcons: true },
        ]
    }

    function test_checkAnimates(data) {
        var radio = createTemporaryObject(radioComponent, testCase, { useIcons: data.useIcons })
        var p = parts(radio)
        compare(radio.indicator.sizeFactor, 0)
        compare(p.dotOn.width, 0)
        compare(p.iconOn.visible, false)
        radio.checked = true
        verify(radio.indicator.sizeFactor < 1)
        tryCompare(radio.indicator, "sizeFactor", 1)
        compare(p.dotOn.width, radio.circleSize * 0.52)
        compare(p.dotOff.width, 0)
        compare(p.iconOn.size, radio.iconSize)
        compare(p.iconOff.visible, false)
        compare(p.iconOn.visible, data.useIcons)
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
        var radio = createTemporaryObject(radioComponent, testCase, {
            text: "Colours", checked: data.checked, enabled: data.enabled, useIcons: false,
            borderColorOff: "#100000", borderColorOn: "#200000",
            borderColorOffDisabled: "#300000", borderColorOnDisabled: "#400000",
            fillColorOff: "#001000", fillColorOn: "#002000",
            fillColorOffDisabled: "#003000", fillColorOnDisabled: "#004000",
            iconColorOff: "#000010", iconColorOn: "#000020",
            iconColorOffDisabled: "#000030", iconColorOnDisabled: "#000040",
            labelColorOff: "#101010", labelColorOn: "#202020",
            labelColorOffDisabled: "#303030", labelColorOnDisabled: "#404040"
        })
        var p = parts(radio)
        var n = (data.checked ? 2 : 1) + (data.enabled ? 0 : 2)
        var k = data.enabled ? 0 : 2
        colorIs(p.ring.border.color, "#" + n + "00000", "ring")
        colorIs(p.label.color, "#" + n + "0" + n + "0" + n + "0", "label")
        colorIs(p.dotOff.color, "#00" + (1 + k) + "000", "unchecked dot")
        colorIs(p.dotOn.color, "#00" + (2 + k) + "000", "checked dot")
        colorIs(p.iconOff.color, "#0000" + (1 + k) + "0", "unchecked icon")
        colorIs(p.iconOn.color, "#0000" + (2 + k) + "0", "checked icon")
    }

    function test_uncheckedDotShrinksAway() {
        var radio = createTemporaryObject(radioComponent, testCase,
                                          { useIcons: false, fillColorOff: "red" })
        var p = parts(radio)
        compare(p.dotOff.width, radio.circleSize * 0.52)
        radio.checked = true
        tryCompare(p.dotOff, "width", 0)
    }

    function test_styleDefaults_data() {
        return [
            { tag: "ios", platform: "ios", useIcons: true },
            { tag: "android", platform: "android", useIcons: false },
            { tag: "desktop", platform: "linux", useIcons: false },
        ]
    }

    function test_styleDefaults(data) {
        Theme.platform = data.platform
        var radio = createTemporaryObject(radioComponent, testCase, { text: "Style" })
        compare(radio.useIcons, data.useIcons)
        compare(radio.circleSize, dp(Theme.appRadio.circleSize))
        compare(radio.iconOn, Theme.appRadio.iconOn)
        colorIs(radio.iconColorOff, Theme.appRadio.iconColorOff, "unchecked icon colour")
        var area = null
        for (var i = 0; i < radio.children.length; ++i) {
            if (radio.children[i].cursorShape !== undefined)
                area = radio.children[i]
        }
        verify(area !== null)
        compare(area.cursorShape, data.platform === "linux" ? Qt.PointingHandCursor
                                                              : Qt.ArrowCursor)
    }

    function test_rippleOnPressInAndroidStyle() {
        Theme.platform = "android"
        var radio = createTemporaryObject(radioComponent, testCase, { text: "Ripple" })
        var ripple = parts(radio).ripple
        mousePress(radio, 10, radio.height / 2)
        verify(ripple.visible)
        mouseRelease(radio, 10, radio.height / 2)
        compare(ripple.duration, 200)
        tryCompare(ripple, "visible", false)
        verify(radio.checked)
    }
}
