import QtQuick
import QtTest
import Sarvo 4.0

// IconButton: size in dp, the glyph and its colour per state, toggling and the order of its
// signals.
TestCase {
    id: testCase
    name: "IconButton"
    width: 400
    height: 400
    when: windowShown
    visible: true

    function dp(value) { return value * 2 }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * 2 }
    }

    Component {
        id: buttonComponent
        IconButton {
            x: 50
            y: 50
            iconType: IconType.star
        }
    }

    property var events: []

    Component {
        id: recorder
        Connections {
            function onPressed() { testCase.events.push("pressed") }
            function onReleased() { testCase.events.push("released") }
            function onClicked() { testCase.events.push("clicked:" + target.selected) }
            function onToggled() { testCase.events.push("toggled:" + target.selected) }
        }
    }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
    }

    function init() {
        Theme.reset(false)
        events = []
    }

    function create(properties) {
        var button = createTemporaryObject(buttonComponent, testCase, properties || {})
        createTemporaryObject(recorder, testCase, { target: button })
        return button
    }

    function glyphOf(button) {
        return button.children[0]
    }

    // Colours computed by Qt.lighter and the like differ below 8 bits per channel.
    function colorIs(actual, expected, what) {
        var a = "" + Qt.tint(actual, "transparent")
        var e = "" + Qt.tint(expected, "transparent")
        verify(a === e, what + ": " + a + " != " + e)
    }

    function test_defaults_data() {
        return [
            { tag: "desktop", platform: "linux", size: 32 },
            { tag: "android", platform: "android", size: 40 },
        ]
    }

    function test_defaults(data) {
        Theme.platform = data.platform
        var button = create()
        compare(button.size, data.size)
        compare(button.selectedIconType, IconType.star)
        colorIs(button.color, Theme.tintColor, "colour")
        colorIs(button.selectedColor, Theme.tintLightColor, "selected colour")
        colorIs(button.disabledColor, Theme.disabledColor, "disabled colour")
        verify(!button.toggle)
        verify(!button.selected)
        compare([button.width, button.height], [88, 88])
        compare(button.iconTextItem, glyphOf(button).textItem)
        compare(button.iconTextItem.text, IconType.star)
        var glyph = glyphOf(button)
        // Anchored centring snaps to whole pixels.
        verify(Math.abs(glyph.x - (88 - glyph.width) / 2) <= 0.5, glyph.x)
        verify(Math.abs(glyph.y - (88 - glyph.height) / 2) <= 0.5, glyph.y)
    }

    function test_mouseAreaSettings() {
        var button = create()
        var area = button.children[1]
        compare(area.width, 88)
        compare(area.radius, 0.75 * 88)
        compare(area.hoverEffectRadius, 44)
        compare(area.touchPoint, Qt.point(44, 44))
        verify(area.enabled)
        button.enabled = false
        verify(!area.enabled)
    }

    function test_largeGlyphSetsSize() {
        var button = create({ size: 120 })
        var glyph = glyphOf(button)
        verify(glyph.height > 88)
        compare(button.height, glyph.height)
        compare(button.width, Math.max(88, glyph.width))
    }

    function test_toggleTwice() {
        var button = create({ toggle: true })
        mouseClick(button)
        verify(button.selected)
        mouseClick(button)
        verify(!button.selected)
        compare(events, ["pressed", "released", "toggled:true", "clicked:true",
                         "pressed", "released", "toggled:false", "clicked:false"])
    }

    function test_pushButtonDoesNotToggle() {
        var button = create()
        mouseClick(button)
        verify(!button.selected)
        compare(events, ["pressed", "released", "clicked:false"])
    }

    function test_faceByState_data() {
        return [
            { tag: "normal", toggle: false, selected: false, held: false,
              glyph: "star", colour: "color" },
            { tag: "selected without toggle", toggle: false, selected: true, held: false,
              glyph: "star", colour: "color" },
            { tag: "selected toggle", toggle: true, selected: true, held: false,
              glyph: "heart", colour: "color" },
            { tag: "held", toggle: false, selected: false, held: true,
              glyph: "heart", colour: "selectedColor" },
            { tag: "selected toggle held", toggle: true, selected: true, held: true,
              glyph: "heart", colour: "selectedColor" },
            { tag: "disabled selected toggle", toggle: true, selected: true, held: false,
              disabled: true, glyph: "heart", colour: "disabledColor" },
        ]
    }

    function test_faceByState(data) {
        var button = create({ toggle: data.toggle, selected: data.selected,
                              selectedIconType: IconType.heart, color: "#101010",
                              selectedColor: "#202020", disabledColor: "#303030" })
        if (data.disabled)
            button.enabled = false
        if (data.held)
            mousePress(button)
        compare(button.iconTextItem.text, IconType[data.glyph])
        colorIs(glyphOf(button).color, button[data.colour], data.colour)
        if (data.held)
            mouseRelease(button)
    }

    function test_unsetSelectedGlyphNeverChanges() {
        var button = create({ toggle: true, selected: true })
        compare(button.iconTextItem.text, IconType.star)
        mousePress(button)
        compare(button.iconTextItem.text, IconType.star)
        colorIs(glyphOf(button).color, Theme.tintLightColor, "held")
        mouseRelease(button)
    }

    function test_disabledIsSilent() {
        var button = create({ toggle: true })
        button.enabled = false
        mouseClick(button)
        compare(events, [])
        verify(!button.selected)
        colorIs(glyphOf(button).color, Theme.disabledColor, "glyph")
    }

    function test_disabledAncestor() {
        var parentItem = createTemporaryObject(itemComponent, testCase)
        var button = createTemporaryObject(buttonComponent, parentItem)
        parentItem.enabled = false
        colorIs(glyphOf(button).color, Theme.disabledColor, "glyph")
    }

    Component {
        id: itemComponent
        Item { width: 300; height: 300 }
    }

    function test_releaseOutside() {
        var button = create({ toggle: true })
        // Outside, yet not far enough to cancel the press.
        mousePress(button, 10, 10)
        mouseMove(button, 95, 10)
        mouseRelease(button, 95, 10)
        compare(events, ["pressed", "released"])
        verify(!button.selected)
    }
}
