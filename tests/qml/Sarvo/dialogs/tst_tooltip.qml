import QtQuick
import QtTest
import Sarvo 4.0

// The tool tip against a window of the test's own: where the bubble and its arrow go, the
// spotlight's size, wrapping, and the reopening on a new target or window size.
TestCase {
    id: testCase
    name: "ToolTip"
    when: windowShown
    visible: true
    width: 400
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function getApplication() { return fakeWindow }

    Item {
        id: fakeWindow

        property var modalStack: []
        readonly property Item contentItem: windowContent

        signal backButtonPressedGlobally(var event)

        anchors.fill: parent

        Item {
            id: windowContent

            width: 400
            height: 600

            Rectangle {
                id: target
                color: "orange"
            }

            Rectangle {
                id: otherTarget
                x: 300
                y: 100
                width: 50
                height: 30
                color: "blue"
            }
        }
    }

    Component {
        id: toolTipComponent

        AppToolTip {
            text: "Short"
        }
    }

    SignalSpy { id: openedSpy; signalName: "opened" }
    SignalSpy { id: closingSpy; signalName: "closing" }
    SignalSpy { id: closedSpy; signalName: "closed" }
    SignalSpy { id: backgroundSpy; signalName: "backgroundClicked" }

    function createToolTip(properties) {
        var toolTip = createTemporaryObject(toolTipComponent, windowContent, properties || {})
        verify(toolTip)
        var spies = [openedSpy, closingSpy, closedSpy, backgroundSpy]
        for (var i = 0; i < spies.length; ++i) {
            spies[i].clear()
            spies[i].target = toolTip
        }
        return toolTip
    }

    function openFully(toolTip) {
        var before = openedSpy.count
        toolTip.open()
        tryCompare(openedSpy, "count", before + 1)
        // The bubble takes its size on the turn after its content is laid out.
        tryVerify(function () { return toolTip.item && toolTip.item.width > 10 })
        wait(0)
        return toolTip.item
    }

    function maskItem(toolTip) {
        return toolTip.backgroundItem.children[1].children[0]
    }

    function place(x, y, width, height) {
        target.x = x
        target.y = y
        target.width = width
        target.height = height
    }

    function init() {
        fakeWindow.modalStack = []
        windowContent.width = 400
        windowContent.height = 600
    }

    function test_defaults() {
        var toolTip = createToolTip()
        verify(Qt.colorEqual(toolTip.color, Theme.tintColor))
        verify(Qt.colorEqual(toolTip.backgroundColor, Qt.rgba(0, 0, 0, 0.25)))
        compare(toolTip.animationDuration, 200)
        compare(toolTip.backgroundAnimationDuration, 200)
        compare(toolTip.arrowSize, 8)
        compare(toolTip.radius, 4)
        compare(toolTip.horizontalPadding, 15)
        compare(toolTip.maximumContentWidth, 400 - 30 - 4)
    }

    // W 400, H 600: the bubble goes above targets whose centre lies below y 200.
    function test_placement_data() {
        return [
            { tag: "lower target: above, centred", target: [180, 400, 40, 20], above: true,
              x: "centre" },
            { tag: "top target: below", target: [180, 50, 40, 20], above: false, x: "centre" },
            { tag: "centre exactly a third down: below", target: [180, 190, 40, 20],
              above: false, x: "centre" },
            { tag: "wide target: centred", target: [0, 400, 400, 30], above: true,
              x: "centre" },
            { tag: "narrow at the left edge", target: [5, 400, 20, 20], above: true, x: 5 },
            { tag: "narrow at the right edge", target: [380, 400, 15, 20], above: true,
              x: "rightEdge" },
        ]
    }

    function test_placement(data) {
        place(data.target[0], data.target[1], data.target[2], data.target[3])
        var toolTip = createToolTip({ target: target })
        var bubble = openFully(toolTip)
        var w = bubble.width
        var h = bubble.height
        verify(w < 200, "a short text makes a small bubble: " + w)
        compare(bubble.y, data.above ? target.y - h : target.y + target.height)
        var expectedX = data.x === "centre" ? target.x - (w - target.width) / 2
                      : data.x === "rightEdge" ? target.x + target.width - w : data.x
        compare(bubble.x, expectedX)
        // The arrow's centre lies horizontalMargin right of the target's centre.
        var arrow = bubble.arrowItem
        var arrowCentre = bubble.x + toolTip.horizontalMargin + arrow.x + arrow.width / 2
        compare(arrowCentre, target.x + target.width / 2 + toolTip.horizontalMargin)
        // The diamond sticks out of the edge that faces the target.
        compare(arrow.y, data.above ? bubble.bubbleItem.height - 4 - 2 : -4 + 2)
    }

    function test_wrapping() {
        var longText = "A long explanation of the button below, which does not fit on one line "
                + "and has to wrap at the widest width that the window leaves for it."
        place(5, 400, 20, 20)
        var toolTip = createToolTip({ target: target, text: longText })
        var bubble = openFully(toolTip)
        var text = bubble.contentItemInstance
        compare(text.width, toolTip.maximumContentWidth)
        verify(text.height > text.font.pixelSize * 2, "wrapped onto several lines")
        compare(bubble.width, 400)
        compare(bubble.x, 0, "too wide to start at the target: moved to the left edge")
        compare(bubble.bubbleItem.width, text.width + 30)
        compare(bubble.bubbleItem.height, text.height + 30)
    }

    function test_shortTextKeepsNaturalWidth() {
        place(180, 400, 40, 20)
        var toolTip = createToolTip({ target: target })
        var text = openFully(toolTip).contentItemInstance
        compare(text.text, "Short")
        compare(text.width, text.implicitWidth)
        verify(text.width < toolTip.maximumContentWidth)
    }

    function test_spotlight_data() {
        return [
            { tag: "wide and flat", size: [100, 20], spot: [600, 300] },
            { tag: "square", size: [20, 20], spot: [120, 120] },
            { tag: "high and thin", size: [10, 60], spot: [180, 360] },
        ]
    }

    function test_spotlight(data) {
        place(150, 300, data.size[0], data.size[1])
        var toolTip = createToolTip({ target: target })
        openFully(toolTip)
        var spot = maskItem(toolTip)
        compare(spot.width, data.spot[0])
        compare(spot.height, data.spot[1])
        compare(spot.x + spot.width / 2, target.x + target.width / 2)
        compare(spot.y + spot.height / 2, target.y + target.height / 2)
    }

    function test_withoutTarget() {
        var toolTip = createToolTip()
        toolTip.open()
        tryCompare(openedSpy, "count", 1)
        var bubble = toolTip.item
        verify(bubble.contentItemInstance === null, "an empty bubble")
        verify(bubble.y + bubble.height <= 0, "above the top edge")
        var spot = maskItem(toolTip)
        compare(spot.width, 0)
        compare(spot.height, 0)
    }

    function test_targetWhileClosedOnlyMovesSpotlight() {
        place(150, 300, 20, 20)
        var toolTip = createToolTip({ target: target })
        wait(50)
        toolTip.target = otherTarget
        wait(100)
        verify(!toolTip.visible)
        compare(openedSpy.count, 0)
        var spot = maskItem(toolTip)
        compare(spot.width, 300)
        compare(spot.x + spot.width / 2, otherTarget.x + otherTarget.width / 2)
    }

    function test_newTargetWhileOpenReopens() {
        place(150, 400, 20, 20)
        var toolTip = createToolTip({ target: target })
        var first = openFully(toolTip)
        toolTip.text = "Next"
        compare(first.contentItemInstance.text, "Short", "a shown bubble keeps its text")
        toolTip.target = otherTarget
        tryCompare(closingSpy, "count", 1)
        compare(closingSpy.signalArguments[0][0], true, "the background stays")
        tryCompare(openedSpy, "count", 2)
        tryVerify(function () { return toolTip.item && toolTip.item.width > 10 })
        wait(0)
        var second = toolTip.item
        verify(second !== first)
        compare(second.contentItemInstance.text, "Next")
        compare(second.y, otherTarget.y + otherTarget.height, "beside the new target")
        // The spotlight glides there.
        var spot = maskItem(toolTip)
        tryVerify(function () {
            return spot.x + spot.width / 2 === otherTarget.x + otherTarget.width / 2
        })
        verify(toolTip.visible)
    }

    function test_resizeReopens() {
        place(150, 400, 20, 20)
        var toolTip = createToolTip({ target: target })
        openFully(toolTip)
        windowContent.width = 300
        tryCompare(closingSpy, "count", 1)
        tryCompare(openedSpy, "count", 2)
        compare(closedSpy.count, 1)
        verify(toolTip.isOpen)
    }

    function test_backgroundClickCloses() {
        place(150, 400, 20, 20)
        var toolTip = createToolTip({ target: target })
        openFully(toolTip)
        mouseClick(windowContent, 10, 10)
        compare(backgroundSpy.count, 1)
        tryCompare(closedSpy, "count", 1)
        verify(!toolTip.visible)
        verify(toolTip.item === null, "the bubble is gone")
    }

    function test_tourKeepsOpenOnBackgroundClick() {
        place(150, 400, 20, 20)
        var toolTip = createToolTip({ target: target, closeOnBackgroundClick: false })
        openFully(toolTip)
        toolTip.backgroundClicked.connect(function () { toolTip.target = otherTarget })
        mouseClick(windowContent, 10, 10)
        tryCompare(openedSpy, "count", 2)
        compare(closedSpy.count, 1)
        verify(toolTip.isOpen)
    }
}
