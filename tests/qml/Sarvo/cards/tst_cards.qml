import QtQuick
import QtTest
import Sarvo 4.0

// Paper, card layout and the swipe gesture of cards.
TestCase {
    id: testCase
    name: "Cards"
    when: windowShown
    visible: true
    width: 800
    height: 600

    function dp(value) { return value }
    readonly property real screenWidth: 800

    Component {
        id: paperComponent
        AppPaper {}
    }

    Component {
        id: cardComponent

        AppCard {
            id: card

            property int buttonClicks: 0

            width: 300
            swipeEnabled: true
            content: Rectangle {
                width: 300
                height: 120
                color: "lightgrey"

                MouseArea {
                    objectName: "button"
                    x: 10
                    y: 10
                    width: 40
                    height: 30
                    onClicked: ++card.buttonClicks
                }
            }
        }
    }

    Component {
        id: cellsComponent

        AppCard {
            width: 300
            margin: 8
            leftMargin: 12
        }
    }

    Component {
        id: cellComponent
        Rectangle {}
    }

    Component {
        id: swipeAreaComponent

        Rectangle {
            x: 0
            y: 0
            width: 200
            height: 100
            property alias area: area
            AppCardSwipeArea { id: area }
        }
    }

    SignalSpy { id: swipedOutSpy; signalName: "swipedOut" }
    SignalSpy { id: completedSpy; signalName: "swipeOutCompleted" }

    function init() {
        swipedOutSpy.clear()
        completedSpy.clear()
    }

    function test_paperDefaults() {
        var holder = createTemporaryObject(cellComponent, testCase, { width: 250, height: 10 })
        var paper = paperComponent.createObject(holder)
        compare(paper.width, 250)
        compare(paper.height, 200)
        compare(paper.background.color, Qt.color("#fff"))
        compare(paper.shadow.color, Qt.color("#70000000"))
        compare(paper.shadow.width, paper.background.width)
        compare(paper.shadow.height, paper.background.height)
        compare(paper.shadow.glowRadius, 3)
        compare(paper.shadow.y - paper.background.y, 1)
    }

    function test_shadowRadius_data() {
        return [
            { tag: "flat, no radius", radius: 0, elevated: false, shadowRadius: 3, offset: 1 },
            { tag: "flat, radius 10", radius: 10, elevated: false, shadowRadius: 8, offset: 1 },
            { tag: "elevated, radius 10", radius: 10, elevated: true, shadowRadius: 13,
              offset: 5 }
        ]
    }

    function test_shadowRadius(data) {
        var paper = createTemporaryObject(paperComponent, testCase,
                                          { radius: data.radius, elevated: data.elevated })
        tryCompare(paper, "shadowRadius", data.shadowRadius)
        compare(paper.shadow.cornerRadius, data.shadowRadius)
        compare(paper.background.radius, data.radius)
        tryCompare(paper.shadow, "y", data.offset)
    }

    function test_elevationIsAnimated() {
        var paper = createTemporaryObject(paperComponent, testCase)
        paper.elevated = true
        verify(paper.shadow.glowRadius < 8, "starts below the elevated size")
        tryCompare(paper.shadow, "glowRadius", 8, 1000)
        tryCompare(paper.shadow, "y", 5, 1000)
        paper.elevated = false
        tryCompare(paper.shadow, "glowRadius", 3, 1000)
    }

    function test_cardWithContentOnly() {
        var card = createTemporaryObject(cellsComponent, testCase)
        var cell = cellComponent.createObject(null, { width: 280, height: 90 })
        card.content = cell
        compare(card.topMargin, 8)
        compare(card.leftMargin, 12)
        tryCompare(card, "height", 90 + 16)
        compare(card.paper.x, 12)
        compare(card.paper.y, 8)
        compare(card.paper.height, 90)
        compare(card.paper.width, 300 - 12 - 8)
        compare(cell.y, 0)
    }

    function test_cellsStackInOrder() {
        var card = createTemporaryObject(cellsComponent, testCase)
        card.actions = cellComponent.createObject(null, { width: 280, height: 10 })
        card.header = cellComponent.createObject(null, { width: 280, height: 20 })
        card.media = cellComponent.createObject(null, { width: 280, height: 30 })
        tryCompare(card, "height", 60 + 16)
        compare(card.header.y, 0)
        compare(card.media.y, 20)
        compare(card.actions.y, 50)
    }

    function test_releaseAgainstThreshold_data() {
        return [
            { tag: "99 right snaps back", dx: 99, out: "" },
            { tag: "100 right (exactly) snaps back", dx: 100, out: "" },
            { tag: "101 right swipes out", dx: 101, out: "right" },
            { tag: "101 left swipes out", dx: -101, out: "left" }
        ]
    }

    function test_releaseAgainstThreshold(data) {
        var card = createTemporaryObject(cardComponent, testCase, { x: 250, y: 100 })
        swipedOutSpy.target = card.cardSwipeArea
        completedSpy.target = card.cardSwipeArea
        // Scene positions: the mouse area moves with the card.
        mousePress(testCase, 400, 160)
        verify(card.cardSwipeArea.swipeActive)
        var steps = 5
        for (var i = 1; i <= steps; ++i)
            mouseMove(testCase, 400 + (data.dx + 30) * i / steps, 160)
        verify(card.x !== 250, "the card follows the mouse")
        // Put the card exactly on the displacement under test.
        card.x = 250 + data.dx
        compare(card.rotation, data.dx * 0.1)
        verify(card.paper.elevated)
        tryCompare(card.paper.shadow, "glowRadius", 8, 1000)
        mouseRelease(testCase, 400 + data.dx + 30, 160)
        verify(!card.cardSwipeArea.swipeActive)
        if (data.out === "") {
            compare(swipedOutSpy.count, 0)
            tryCompare(card, "x", 250)
            tryCompare(card, "rotation", 0)
            compare(card.y, 100)
        } else {
            compare(swipedOutSpy.count, 1)
            compare(swipedOutSpy.signalArguments[0][0], data.out)
            compare(card.cardSwipeArea.swipeOutXAnimation.to,
                    250 + data.dx + (data.out === "left" ? -800 : 800))
            completedSpy.wait(1000)
            compare(completedSpy.signalArguments[0][0], data.out)
            compare(card.x, 250 + data.dx + (data.out === "left" ? -800 : 800))
            verify(card.rotation !== 0, "keeps its last tilt")
        }
        tryCompare(card.paper.shadow, "glowRadius", 3, 1000)
    }

    function test_tiltWhileDragging() {
        var card = createTemporaryObject(cardComponent, testCase, { x: 250, y: 100 })
        var area = card.cardSwipeArea.mouseArea
        mousePress(area, 150, 60)
        card.x = 200
        compare(card.rotation, -5)
        mouseRelease(area)
        tryCompare(card, "rotation", 0)
    }

    function test_realDragMovesCard() {
        var card = createTemporaryObject(cardComponent, testCase, { x: 250, y: 100 })
        mousePress(testCase, 400, 160)
        for (var i = 1; i <= 6; ++i)
            mouseMove(testCase, 400 + 10 * i, 160 + 5 * i)
        verify(card.x > 250, "moves sideways")
        verify(card.y > 100, "and freely downwards")
        verify(card.rotation > 0)
        mouseRelease(testCase, 460, 190)
        tryCompare(card, "x", 250)
        tryCompare(card, "y", 100)
        compare(card.rotation, 0)
    }

    function test_delayedPressReleasedEarly() {
        var card = createTemporaryObject(cardComponent, testCase, { x: 250, y: 100 })
        card.cardSwipeArea.swipeActiveDelay = 500
        swipedOutSpy.target = card.cardSwipeArea
        var area = card.cardSwipeArea.mouseArea
        mousePress(area, 150, 60)
        verify(!card.cardSwipeArea.swipeActive)
        wait(300)
        mouseMove(area, 190, 60)
        mouseMove(area, 250, 60)
        mouseRelease(area, 250, 60)
        verify(!card.cardSwipeArea.swipeActive)
        compare(card.x, 250)
        compare(swipedOutSpy.count, 0)
        wait(300)
        verify(!card.cardSwipeArea.swipeActive, "the timer was stopped at release")
    }

    function test_delayedPressHeld() {
        var card = createTemporaryObject(cardComponent, testCase, { x: 250, y: 100 })
        card.cardSwipeArea.swipeActiveDelay = 50
        var area = card.cardSwipeArea.mouseArea
        mousePress(area, 150, 60)
        verify(!card.cardSwipeArea.swipeActive)
        tryCompare(card.cardSwipeArea, "swipeActive", true)
        mouseRelease(area)
    }

    function test_invalidDirection_data() {
        return [ { tag: "up", direction: "up" }, { tag: "empty", direction: "" },
                 { tag: "undefined", direction: undefined }, { tag: "number", direction: 1 } ]
    }

    function test_invalidDirection(data) {
        var card = createTemporaryObject(cardComponent, testCase, { x: 250, y: 100 })
        swipedOutSpy.target = card.cardSwipeArea
        ignoreWarning(/Invalid swipeOut direction, ignoring swipeOut/)
        card.cardSwipeArea.swipeOut(data.direction)
        compare(swipedOutSpy.count, 0)
        verify(!card.cardSwipeArea.swipeOutXAnimation.running)
        compare(card.x, 250)
    }

    function test_swipeOutByCall() {
        var holder = createTemporaryObject(swipeAreaComponent, testCase)
        var area = holder.area
        swipedOutSpy.target = area
        completedSpy.target = area
        compare(area.swipeOutDistance, 800)
        compare(area.initialX, 0)
        area.swipeOut("left")
        compare(swipedOutSpy.count, 1)
        compare(swipedOutSpy.signalArguments[0][0], "left")
        tryVerify(function () { return holder.x < -100 })
        verify(holder.rotation < 0, "tilts on the way")
        completedSpy.wait(1000)
        compare(completedSpy.signalArguments[0][0], "left")
        compare(holder.x, -800)
        compare(holder.rotation, -80)
        compare(area.initialX, -800)
    }

    function test_disabledSwipeIgnoresDragsButtonsWork_data() {
        return [ { tag: "enabled", enabled: true }, { tag: "disabled", enabled: false } ]
    }

    function test_disabledSwipeIgnoresDragsButtonsWork(data) {
        var card = createTemporaryObject(cardComponent, testCase,
                                         { x: 250, y: 100, swipeEnabled: data.enabled })
        var button = findChild(card, "button")
        mouseClick(button)
        compare(card.buttonClicks, 1)
        mousePress(card, 200, 80)
        compare(card.cardSwipeArea.swipeActive, data.enabled)
        mouseRelease(card, 200, 80)
    }
}
