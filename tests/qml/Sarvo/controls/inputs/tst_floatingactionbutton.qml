import QtQuick
import QtTest
import Sarvo 4.0

// FloatingActionButton: visibility per style, placement from the navigation bar's padding and
// the safe area, the enlarged tap area and the parts its colours and glyph reach.
TestCase {
    id: testCase
    name: "FloatingActionButton"
    width: 400
    height: 400
    when: windowShown
    visible: true

    property real density: 1.5
    function dp(value) { return value * density }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * testCase.density }
    }

    Component {
        id: containerComponent
        Item { width: 300; height: 300 }
    }

    Component {
        id: buttonComponent
        FloatingActionButton {}
    }

    SignalSpy { id: clickedSpy; signalName: "clicked" }

    property Item container: null

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
    }

    function init() {
        Theme.reset(false)
        density = 1.5
        clickedSpy.clear()
        container = createTemporaryObject(containerComponent, testCase)
    }

    function cleanup() {
        nativeUtils.setSimulatedEdgeInset(0, 0, 0, 0)
    }

    function create(properties) {
        var button = createTemporaryObject(buttonComponent, container, properties || {})
        clickedSpy.target = button
        return button
    }

    function parts(button) {
        return { shadow: button.children[0], disc: button.children[1],
                 area: button.children[2] }
    }

    function test_hiddenOutsideAndroid_data() {
        return [
            { tag: "linux", platform: "linux" },
            { tag: "osx", platform: "osx" },
            { tag: "ios", platform: "ios" },
        ]
    }

    function test_hiddenOutsideAndroid(data) {
        Theme.platform = data.platform
        var button = create()
        verify(!button.visible)
        verify(!button.enabled)
        mouseClick(container, 300 - 40, 300 - 40)
        compare(clickedSpy.count, 0)
        // Made visible by its user it works in every style.
        button.visible = true
        verify(button.enabled)
        mouseClick(button)
        compare(clickedSpy.count, 1)
    }

    function test_androidShowsAndClicks() {
        Theme.platform = "android"
        var button = create()
        verify(button.visible)
        verify(button.enabled)
        mouseClick(button)
        compare(clickedSpy.count, 1)
        // Hidden again, it takes no input.
        button.visible = false
        verify(!button.enabled)
    }

    function test_placement_data() {
        return [
            { tag: "dp 1.5", density: 1.5, margin: 24, padding: 12, size: 75 },
            { tag: "dp 1.3", density: 1.3, margin: 20.8, padding: 10, size: 65 },
        ]
    }

    function test_placement(data) {
        Theme.platform = "android"
        density = data.density
        var button = create()
        var area = parts(button).area
        compare(button.width, data.size)
        compare(button.height, data.size)
        compare(button.anchors.rightMargin, data.margin)
        compare(button.anchors.bottomMargin, data.margin)
        fuzzyCompare(button.x, 300 - data.margin - data.size, 1e-9)
        fuzzyCompare(button.y, 300 - data.margin - data.size, 1e-9)
        compare(area.touchPadding, data.padding)
        compare(area.width, data.size + 2 * data.padding)
        compare(area.height, data.size + 2 * data.padding)
        compare(area.radius, data.size / 2)
        compare(area.hoverEffectRadius, data.size / 2 + data.padding)
        compare(area.touchPoint, Qt.point(area.width / 2, area.height / 2))
        verify(area.fixedPosition)
        verify(area.circularBackground)
        fuzzyCompare(area.x, -data.padding, 1e-9)
        fuzzyCompare(area.y, -data.padding, 1e-9)
    }

    function test_safeAreaLiftsTheButton() {
        Theme.platform = "android"
        var button = create()
        var restingY = button.y
        nativeUtils.setSimulatedEdgeInset(0, 0, 34, 0)
        compare(button.anchors.bottomMargin, 24 + 34)
        fuzzyCompare(button.y, restingY - 34, 1e-9)
        compare(button.anchors.rightMargin, 24)
    }

    function test_freelyPlaced() {
        Theme.platform = "android"
        var button = create()
        button.anchors.bottom = undefined
        button.anchors.right = undefined
        button.x = 10
        button.y = 20
        compare(button.x, 10)
        compare(button.y, 20)
    }

    function test_pressBesideTheDisc_data() {
        // Points in the button's coordinates; the button is 75 wide, the padding 12.
        return [
            { tag: "corner of the square", x: 2, y: 2, clicks: 1 },
            { tag: "in the padding, left", x: -10, y: 37, clicks: 1 },
            { tag: "in the padding, top-left corner", x: -11, y: -11, clicks: 1 },
            { tag: "in the padding, bottom-right", x: 85, y: 85, clicks: 1 },
            { tag: "beyond the padding", x: -14, y: 37, clicks: 0 },
        ]
    }

    function test_pressBesideTheDisc(data) {
        Theme.platform = "android"
        var button = create()
        mouseClick(button, data.x, data.y)
        compare(clickedSpy.count, data.clicks)
    }

    function test_rippleOnTheDisc() {
        Theme.platform = "android"
        var button = create()
        var area = parts(button).area
        var effect = area.children[0].children[0]
        mousePress(button, 2, 2)
        // Centred on the disc with the disc's size, wherever the press was.
        compare(effect.width, button.width)
        fuzzyCompare(effect.x + effect.width / 2, area.width / 2, 1e-9)
        fuzzyCompare(effect.y + effect.height / 2, area.height / 2, 1e-9)
        verify(effect.visible)
        verify(!area.clip)
        mouseRelease(button, 2, 2)
        compare(clickedSpy.count, 1)
    }

    function test_desktopHoverOverlay() {
        Theme.platform = "linux"
        var button = create({ visible: true })
        var area = parts(button).area
        var hover = area.children[1]
        verify(hover.visible)
        compare(hover.radius, area.width / 2)
        compare(area.cursorShape, Qt.PointingHandCursor)
        mouseMove(button, 37, 37)
        tryCompare(hover, "opacity", 1)
        mouseMove(container, 5, 5)
        tryCompare(hover, "opacity", 0)
    }

    function test_glyphAndColours() {
        Theme.platform = "android"
        var button = create()
        var p = parts(button)
        compare(button.iconType, IconType.star)
        compare(button.iconItem.textItem.text, IconType.star)
        compare(button.iconItem.size, 45)
        compare(button.backgroundColor, Theme.navigationBar.backgroundColor)
        compare(button.iconColor, Theme.navigationBar.itemColor)

        button.iconType = IconType.plus
        compare(button.iconItem.textItem.text, IconType.plus)
        compare(p.disc.color, Theme.navigationBar.backgroundColor)

        button.backgroundColor = "#00ff00"
        compare(p.disc.color, Qt.color("#00ff00"))
        compare(p.shadow.color, Qt.color("black"))
        compare(p.shadow.opacity, 0.4)
        button.iconColor = "#0000ff"
        compare(button.iconItem.color, Qt.color("#0000ff"))
    }

    function test_shadowBelowTheDisc() {
        Theme.platform = "android"
        var button = create()
        var p = parts(button)
        compare(p.shadow.y, 4.5)
        compare(p.shadow.width, button.width)
        compare(p.shadow.radius, button.width / 2)
        compare(p.disc.radius, button.width / 2)
    }

    function test_followsTheThemeUntilAssigned() {
        Theme.platform = "android"
        var button = create()
        Theme.navigationBar.backgroundColor = "#123456"
        compare(button.backgroundColor, Qt.color("#123456"))
        Theme.platform = "ios"
        verify(!button.visible)
    }
}
