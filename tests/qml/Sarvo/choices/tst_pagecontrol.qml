import QtQuick
import QtTest
import Sarvo 4.0

// PageControl: stepping and looping, setting pages, adding and removing pages with their
// icons, taps on the halves and on indicators, a caller-bound current page, visibility and
// the colours of the indicators.
TestCase {
    id: testCase
    name: "PageControl"
    width: 400
    height: 200
    when: windowShown
    visible: true

    function dp(value) { return value * 2 }
    function sp(value) { return value }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * 2 }
    }

    Component {
        id: controlComponent
        PageControl {}
    }

    Component {
        id: boundComponent
        Item {
            property alias control: control
            property int viewIndex: 0
            width: 400
            height: 100
            PageControl {
                id: control
                pages: 4
                currentPage: parent.viewIndex
                onPageSelected: function (index) { parent.viewIndex = index }
            }
        }
    }

    SignalSpy { id: selectedSpy; signalName: "pageSelected" }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
    }

    function init() {
        Theme.reset(false)
        selectedSpy.clear()
    }

    function create(properties) {
        var control = createTemporaryObject(controlComponent, testCase, properties || {})
        selectedSpy.target = control
        return control
    }

    function signals() {
        var result = []
        for (var i = 0; i < selectedSpy.count; ++i)
            result.push(selectedSpy.signalArguments[i][0])
        return result
    }

    function test_steps_data() {
        return [
            { tag: "next", pages: 3, current: 0, loop: false, call: "next", expected: 1 },
            { tag: "next at end", pages: 3, current: 2, loop: false, call: "next",
              expected: null },
            { tag: "next at end loops", pages: 3, current: 2, loop: true, call: "next",
              expected: 0 },
            { tag: "previous", pages: 3, current: 2, loop: false, call: "previous",
              expected: 1 },
            { tag: "previous at start", pages: 3, current: 0, loop: false, call: "previous",
              expected: null },
            { tag: "previous at start loops", pages: 3, current: 0, loop: true,
              call: "previous", expected: 2 },
            { tag: "single page loops onto itself", pages: 1, current: 0, loop: true,
              call: "next", expected: 0 },
        ]
    }

    function test_steps(data) {
        var control = create({ pages: data.pages, loopPages: data.loop })
        control.setPage(data.current)
        selectedSpy.clear()
        if (data.call === "next")
            control.nextPage()
        else
            control.previousPage()
        if (data.expected === null) {
            compare(selectedSpy.count, 0)
            compare(control.currentPage, data.current)
        } else {
            compare(signals(), [data.expected])
            compare(control.currentPage, data.expected)
            compare(control.internalCurrentIndex, data.expected)
        }
    }

    function test_setPage_data() {
        return [
            { tag: "other", index: 2, signals: [2], current: 2 },
            { tag: "same", index: 0, signals: [], current: 0 },
            { tag: "negative", index: -1, signals: [], current: 0 },
            { tag: "past the end", index: 5, signals: [], current: 0 },
        ]
    }

    function test_setPage(data) {
        var control = create({ pages: 5 })
        control.setPage(data.index)
        compare(signals(), data.signals)
        compare(control.currentPage, data.current)
    }

    function test_addPage_data() {
        return [
            { tag: "append", current: 2, index: undefined, pages: 6, newCurrent: 2,
              signals: [] },
            { tag: "before current", current: 2, index: 1, pages: 6, newCurrent: 3,
              signals: [3] },
            { tag: "at current", current: 2, index: 2, pages: 6, newCurrent: 3,
              signals: [3] },
            { tag: "after current", current: 2, index: 3, pages: 6, newCurrent: 2,
              signals: [] },
            { tag: "negative ignored", current: 2, index: -1, pages: 5, newCurrent: 2,
              signals: [] },
            { tag: "past the end ignored", current: 2, index: 6, pages: 5, newCurrent: 2,
              signals: [] },
            { tag: "at the end", current: 4, index: 5, pages: 6, newCurrent: 4, signals: [] },
        ]
    }

    function test_addPage(data) {
        var control = create({ pages: 5 })
        control.setPage(data.current)
        selectedSpy.clear()
        control.addPage(data.index)
        compare(control.pages, data.pages)
        compare(control.currentPage, data.newCurrent)
        compare(signals(), data.signals)
    }

    function test_removePage_data() {
        return [
            { tag: "last", current: 2, index: undefined, pages: 4, newCurrent: 2,
              signals: [] },
            { tag: "before current", current: 2, index: 0, pages: 4, newCurrent: 1,
              signals: [1] },
            { tag: "current", current: 2, index: 2, pages: 4, newCurrent: 2, signals: [] },
            { tag: "current is last", current: 4, index: 4, pages: 4, newCurrent: 3,
              signals: [3] },
            { tag: "ignored", current: 2, index: 5, pages: 5, newCurrent: 2, signals: [] },
        ]
    }

    function test_removePage(data) {
        var control = create({ pages: 5 })
        control.setPage(data.current)
        selectedSpy.clear()
        control.removePage(data.index)
        compare(control.pages, data.pages)
        compare(control.currentPage, data.newCurrent)
        compare(signals(), data.signals)
    }

    function test_removeOnlyPage() {
        var control = create()
        control.removePage()
        compare(control.pages, 0)
        compare(control.currentPage, -1)
        compare(signals(), [-1])
        control.addPage()
        compare(control.pages, 1)
        compare(control.currentPage, 0)
    }

    function test_iconsMove_data() {
        return [
            { tag: "add at 1", call: "add", index: 1, icons: { 0: "a", 3: "b" } },
            { tag: "remove 0", call: "remove", index: 0, icons: { 1: "b" } },
            { tag: "append", call: "add", index: undefined, icons: { 0: "a", 2: "b" } },
            { tag: "remove last", call: "remove", index: undefined, icons: { 0: "a", 2: "b" } },
            { tag: "remove 2", call: "remove", index: 2, icons: { 0: "a" } },
        ]
    }

    function test_iconsMove(data) {
        var control = create({ pages: 5, pageIcons: { 0: "a", 2: "b" } })
        if (data.call === "add")
            control.addPage(data.index)
        else
            control.removePage(data.index)
        compare(JSON.stringify(control.pageIcons), JSON.stringify(data.icons))
        // The rebuilt indicators show the moved icons.
        for (var i = 0; i < control.pages; ++i) {
            var indicator = control.getIndicatorItem(i)
            var icon = indicator.children[1]
            compare(icon.visible, data.icons.hasOwnProperty(i), "icon on page " + i)
            compare(indicator.children[0].visible, !data.icons.hasOwnProperty(i))
        }
    }

    function test_getIndicatorItem() {
        var control = create({ pages: 3 })
        compare(control.getIndicatorItem(-1), null)
        compare(control.getIndicatorItem(3), null)
        verify(control.getIndicatorItem(2) !== null)
        compare(control.getIndicatorItem(2).width, 14)
    }

    function test_tapHalves() {
        var control = create({ pages: 3 })
        compare(control.width, 400)
        mouseClick(control, 300, control.height / 2)
        mouseClick(control, 399, control.height / 2)
        compare(control.currentPage, 2)
        // The middle itself goes back.
        mouseClick(control, 200, control.height / 2)
        compare(control.currentPage, 1)
        compare(signals(), [1, 2, 1])
    }

    function test_clickableIndicator_data() {
        return [
            { tag: "clickable", clickable: true, page: 0, signals: [0] },
            { tag: "not clickable", clickable: false, page: 2, signals: [2] },
        ]
    }

    function test_clickableIndicator(data) {
        // Page 0's dot lies left of the middle: without clickable indicators the tap goes back
        // from page 3, not to page 0.
        var control = create({ pages: 5, clickableIndicator: data.clickable })
        control.setPage(3)
        selectedSpy.clear()
        var dot = control.getIndicatorItem(0)
        mouseClick(dot, dot.width / 2, dot.height / 2)
        compare(signals(), data.signals)
        compare(control.currentPage, data.page)
        // A tap on the current page's dot does nothing.
        if (data.clickable) {
            selectedSpy.clear()
            mouseClick(dot, dot.width / 2, dot.height / 2)
            compare(selectedSpy.count, 0)
        }
    }

    function test_boundCurrentPage() {
        var holder = createTemporaryObject(boundComponent, testCase)
        var control = holder.control
        control.nextPage()
        compare(holder.viewIndex, 1)
        compare(control.currentPage, 1)
        holder.viewIndex = 3
        compare(control.currentPage, 3)
        compare(control.internalCurrentIndex, 3)
        control.previousPage()
        compare(holder.viewIndex, 2)
    }

    function test_visibility_data() {
        return [
            { tag: "single shown", pages: 1, hides: false, visible: true },
            { tag: "single hidden", pages: 1, hides: true, visible: false },
            { tag: "none hidden", pages: 0, hides: true, visible: false },
            { tag: "two shown", pages: 2, hides: true, visible: true },
        ]
    }

    function test_visibility(data) {
        var control = create({ pages: data.pages, hidesForSinglePage: data.hides })
        compare(control.visible, data.visible)
        compare(control.height, (data.pages > 0 ? 14 : 0) + 16)
    }

    function test_colours() {
        var control = create({ pages: 3, tintColor: "red", activeTintColor: "blue",
                               pageIcons: { 2: IconType.star } })
        var dot0 = control.getIndicatorItem(0).children[0]
        var dot1 = control.getIndicatorItem(1).children[0]
        var icon2 = control.getIndicatorItem(2).children[1]
        verify(Qt.colorEqual(dot0.color, "blue"))
        verify(Qt.colorEqual(dot1.color, "red"))
        verify(Qt.colorEqual(icon2.color, "red"))
        compare(icon2.iconType, IconType.star)
        // Font sizes are whole pixels.
        compare(icon2.size, Math.round(14 * 1.2))
        control.setPage(2)
        // The icon changes at once, the dot fades over 150 ms.
        verify(Qt.colorEqual(icon2.color, "blue"))
        tryVerify(function () { return Qt.colorEqual(dot0.color, "red") })
    }
}
