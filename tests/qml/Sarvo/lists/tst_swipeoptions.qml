import QtQuick
import QtTest
import Sarvo 4.0

// Swipe options on rows of a real list, driven by simulated mouse drags.
TestCase {
    id: testCase
    name: "SwipeOptions"
    when: windowShown
    visible: true
    width: 400
    height: 500

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    property var log: []

    Component {
        id: listComponent

        AppListView {
            width: 400
            height: 500
            desktopScrollEnabled: false
            model: JsonListModel {
                keyField: "id"
                source: [{ id: 1, text: "First" }, { id: 2, text: "Second" },
                         { id: 3, text: "Third" }]
            }
            delegate: SwipeOptionsContainer {
                id: container

                property alias row: row

                leftOption: Rectangle {
                    width: 100
                    color: "green"
                }
                rightOption: Row {
                    width: 160
                    height: container.height

                    SwipeButton {
                        objectName: "edit"
                        width: 80
                        text: "Edit"
                        onClicked: testCase.log.push("edit " + model.id)
                    }
                    SwipeButton {
                        objectName: "keep"
                        width: 80
                        text: "Keep"
                        hideOptionsOnClick: false
                        onClicked: testCase.log.push("keep " + model.id)
                    }
                }

                onLeftOptionShown: testCase.log.push("left " + model.id)
                onRightOptionShown: testCase.log.push("right " + model.id)

                SimpleRow {
                    id: row
                    text: model.text
                    onSelected: index => testCase.log.push("selected " + index)
                }
            }
        }
    }

    Component {
        id: looseComponent

        Column {
            width: 400
            property alias first: first
            property alias second: second

            SwipeOptionsContainer {
                id: first
                rightOption: Rectangle { width: 120; color: "red" }
                overshoot: false
                SimpleRow { text: "no left option" }
            }
            SwipeOptionsContainer {
                id: second
                rightOption: Rectangle { width: 0 }
                SimpleRow { text: "empty option" }
            }
        }
    }

    function init() {
        log = []
    }

    function createList() {
        var list = createTemporaryObject(listComponent, testCase)
        waitForRendering(list)
        return list
    }

    function dragArea(container) {
        return container.children[1]
    }

    // Drags the row horizontally so that it ends displaced by exactly `by` pixels (negative:
    // to the left) if the limits allow, then releases it.
    function drag(container, by, keepPressed) {
        var y = container.height / 2
        var startX = 200
        mousePress(container, startX, y)
        var direction = by < 0 ? -1 : 1
        var mouseX = startX
        // Past the platform's drag threshold first; from then on the row follows 1:1.
        for (var i = 0; i < 6 && container.currentSwipeX === 0; ++i) {
            mouseX += direction * 10
            mouseMove(container, mouseX, y, -1, Qt.LeftButton)
        }
        verify(container.isSwiping, "the drag has started")
        mouseX += by - container.currentSwipeX
        mouseMove(container, mouseX, y, -1, Qt.LeftButton)
        if (!keepPressed)
            mouseRelease(container, mouseX, y)
        return mouseX
    }

    function test_snapThreshold_data() {
        return [
            { tag: "more than half opens", by: -81, settle: -160, signal: "right 1" },
            { tag: "half closes", by: -80, settle: 0, signal: "right 1" },
            { tag: "left opens", by: 51, settle: 100, signal: "left 1" },
            { tag: "left closes", by: 50, settle: 0, signal: "left 1" }
        ]
    }

    function test_snapThreshold(data) {
        var list = createList()
        var container = list.itemAtIndex(0)
        var releaseX = drag(container, data.by, true)
        compare(container.currentSwipeX, data.by)
        compare(container.isRight, data.by < 0)
        compare(container.isLeft, data.by > 0)
        mouseRelease(container, releaseX, container.height / 2)
        compare(log, [data.signal])
        tryCompare(container, "currentSwipeX", data.settle)
        compare(container.isSnapped, data.settle !== 0)
        // The row's content is disabled while open.
        compare(container.row.enabled, data.settle === 0)
        verify(log.indexOf("selected 0") < 0, "a drag selects nothing")
    }

    function test_tapClosesOpenRow() {
        var list = createList()
        var container = list.itemAtIndex(1)
        container.showRightOption()
        tryCompare(container, "currentSwipeX", -160)
        compare(log, [], "showing emits nothing")
        mouseClick(container, 100, container.height / 2)
        compare(log, ["right 2"], "the content does not see the tap")
        tryCompare(container, "currentSwipeX", 0)
        verify(container.row.enabled)
    }

    function test_overshootKeepsOptionAtEdge() {
        var list = createList()
        var container = list.itemAtIndex(0)
        var releaseX = drag(container, -300, true)
        compare(container.currentSwipeX, -300)
        var option = container.rightOption
        compare(option.mapToItem(container, 0, 0).x, 400 - 160, "the option stays at the edge")
        mouseRelease(container, releaseX, container.height / 2)
        tryCompare(container, "currentSwipeX", -160)
    }

    function test_withoutOvershootStopsAtOption() {
        var loose = createTemporaryObject(looseComponent, testCase)
        waitForRendering(loose)
        var container = loose.first
        var releaseX = drag(container, -300, true)
        compare(container.currentSwipeX, -120)
        mouseRelease(container, releaseX, container.height / 2)
        tryCompare(container, "currentSwipeX", -120)
    }

    function test_noLeftOptionNoRightDrag() {
        var loose = createTemporaryObject(looseComponent, testCase)
        waitForRendering(loose)
        var container = loose.first
        mousePress(container, 100, 10)
        for (var x = 110; x <= 250; x += 10)
            mouseMove(container, x, 10, -1, Qt.LeftButton)
        compare(container.currentSwipeX, 0)
        mouseRelease(container, 250, 10)
        compare(container.currentSwipeX, 0)
    }

    function test_zeroWidthOptionAlwaysReturns() {
        var loose = createTemporaryObject(looseComponent, testCase)
        waitForRendering(loose)
        var container = loose.second
        drag(container, -100, false)
        tryCompare(container, "currentSwipeX", 0)
    }

    function test_pressOnOtherRowClosesOpenRow() {
        var list = createList()
        var first = list.itemAtIndex(0)
        var second = list.itemAtIndex(1)
        first.showLeftOption()
        second.showRightOption()
        tryCompare(second, "currentSwipeX", -160)
        tryCompare(first, "currentSwipeX", 100)
        mousePress(second, 200, 10)
        tryCompare(first, "currentSwipeX", 0)
        compare(second.currentSwipeX, -160, "the pressed row keeps its state until release")
        mouseRelease(second, 200, 10)
        tryCompare(second, "currentSwipeX", 0)
    }

    function test_outsideListNothingCloses() {
        var loose = createTemporaryObject(looseComponent, testCase)
        waitForRendering(loose)
        compare(loose.first.listView, null)
        loose.first.showRightOption()
        tryCompare(loose.first, "currentSwipeX", -120)
        mouseClick(loose.second, 100, 10)
        wait(300)
        compare(loose.first.currentSwipeX, -120)
    }

    function findButton(container, name) {
        var buttons = container.rightOption.children
        for (var i = 0; i < buttons.length; ++i) {
            if (buttons[i].objectName === name)
                return buttons[i]
        }
        return null
    }

    function test_swipeButtonClick_data() {
        return [
            { tag: "hides", name: "edit", closes: true },
            { tag: "stays open", name: "keep", closes: false }
        ]
    }

    function test_swipeButtonClick(data) {
        var list = createList()
        var container = list.itemAtIndex(2)
        container.showRightOption()
        tryCompare(container, "currentSwipeX", -160)
        var button = findButton(container, data.name)
        verify(button)
        compare(button.height, container.height)
        verify(Qt.colorEqual(button.textColor, "white"))
        compare(button.radius, 0)
        mouseClick(button, 40, button.height / 2)
        compare(log, [data.name + " 3"])
        if (data.closes)
            tryCompare(container, "currentSwipeX", 0)
        else {
            wait(300)
            compare(container.currentSwipeX, -160)
        }
    }

    function test_containerSize() {
        var list = createList()
        var container = list.itemAtIndex(0)
        compare(container.width, 400)
        compare(container.height, container.row.height)
        compare(container.row.width, 400)
        compare(container.content, container.row, "the declared item is the content")
    }

    // Buttons made by a repeater inside a loaded component, as applications build option rows
    // that exist only while their side is revealed.
    Component {
        id: loadedOptionsListComponent

        AppListView {
            width: 400
            height: 300
            desktopScrollEnabled: false
            model: 2
            delegate: SwipeOptionsContainer {
                id: row

                readonly property int rowIndex: index

                rightOption: Loader {
                    height: row.height
                    active: row.isRight
                    sourceComponent: optionsRow
                }

                Component {
                    id: optionsRow

                    Row {
                        height: row.height

                        Repeater {
                            model: ["Edit", "Delete"]

                            SwipeButton {
                                required property string modelData
                                width: 90
                                text: modelData
                                onClicked: testCase.log.push(modelData + " " + row.rowIndex)
                            }
                        }
                    }
                }

                SimpleRow { text: "Worklog " + index }
            }
        }
    }

    function test_loadedOptionButtons() {
        var list = createTemporaryObject(loadedOptionsListComponent, testCase)
        waitForRendering(list)
        var container = list.itemAtIndex(0)
        var releaseX = drag(container, -150, true)
        mouseRelease(container, releaseX, container.height / 2)
        tryCompare(container, "currentSwipeX", -180)
        var optionRow = container.rightOption.item
        verify(optionRow)
        var deleteButton = optionRow.children[1]
        compare(deleteButton.text, "Delete")
        mouseClick(deleteButton, 45, deleteButton.height / 2)
        compare(log, ["Delete 0"])
        tryCompare(container, "currentSwipeX", 0)
    }
}
