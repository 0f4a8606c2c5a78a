import QtQuick
import QtTest
import Sarvo 4.0

// Pull-to-refresh by simulated mouse pulls, and the header or footer that asks for more rows
// when it scrolls into view.
TestCase {
    id: testCase
    name: "RefreshHandlers"
    when: windowShown
    visible: true
    width: 300
    height: 400

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    function rows(n) {
        var result = []
        for (var i = 0; i < n; ++i)
            result.push({ id: i, text: "Row " + i })
        return result
    }

    Component {
        id: pullListComponent

        AppListView {
            id: list

            property alias handler: handler
            property bool withHeader: false

            width: 300
            height: 400
            desktopScrollEnabled: false
            header: withHeader ? headerComponent : null
            model: JsonListModel { keyField: "id"; source: testCase.rows(30) }
            delegate: SimpleRow { text: model.text }

            property bool refreshingAtStart: false
            PullToRefreshHandler { id: handler; refreshing: list.refreshingAtStart }

            Component {
                id: headerComponent
                Rectangle { width: 300; height: 50; color: "yellow" }
            }
        }
    }

    Component {
        id: footerListComponent

        AppListView {
            id: footerList

            property alias jsonModel: jsonModel
            property bool footerCanRefresh: true

            width: 300
            height: 400
            desktopScrollEnabled: false
            model: JsonListModel { id: jsonModel; keyField: "id" }
            delegate: Rectangle { width: 300; height: 50 }
            footer: VisibilityRefreshHandler {
                canRefresh: footerList.footerCanRefresh
                onRefresh: footerSpy.hits++
            }
        }
    }

    Component {
        id: headerListComponent

        AppListView {
            width: 300
            height: 400
            desktopScrollEnabled: false
            model: JsonListModel { keyField: "id"; source: testCase.rows(30) }
            delegate: Rectangle { width: 300; height: 50 }
            header: VisibilityRefreshHandler { onRefresh: headerSpy.hits++ }
        }
    }

    QtObject { id: footerSpy; property int hits: 0 }
    QtObject { id: headerSpy; property int hits: 0 }

    Component {
        id: spyComponent
        SignalSpy { signalName: "refresh" }
    }

    function init() {
        footerSpy.hits = 0
        headerSpy.hits = 0
    }

    // Pulls the list down by moving the pointer `distance` pixels, returns the content
    // position just before the release.
    function pull(list, distance) {
        mousePress(list, 150, 100)
        var steps = 20
        for (var i = 1; i <= steps; ++i)
            mouseMove(list, 150, 100 + distance * i / steps, -1, Qt.LeftButton)
        var contentY = list.contentY
        mouseRelease(list, 150, 100 + distance)
        return contentY
    }

    function test_pull_data() {
        return [
            { tag: "short pull", distance: 40, header: false },
            { tag: "long pull", distance: 250, header: false },
            { tag: "long pull past a header", distance: 300, header: true },
            { tag: "short pull past a header", distance: 60, header: true }
        ]
    }

    function test_pull(data) {
        var list = createTemporaryObject(pullListComponent, testCase,
                                         { withHeader: data.header })
        waitForRendering(list)
        var spy = createTemporaryObject(spyComponent, testCase, { target: list.handler })
        var atRest = list.contentY
        compare(atRest, data.header ? -50 : 0)
        var contentY = pull(list, data.distance)
        var threshold = -(48 + (data.header ? 50 : 0))
        var expected = contentY < threshold ? 1 : 0
        compare(spy.count, expected, "pulled to " + contentY)
        if (data.distance >= 250)
            compare(spy.count, 1, "a long pull refreshes")
        if (data.distance <= 60)
            compare(spy.count, 0, "a short pull does not")
        tryCompare(list, "contentY", atRest)
    }

    function test_arrowTurnsWhilePulling() {
        var list = createTemporaryObject(pullListComponent, testCase)
        waitForRendering(list)
        mousePress(list, 150, 100)
        for (var i = 1; i <= 25; ++i)
            mouseMove(list, 150, 100 + i * 10, -1, Qt.LeftButton)
        verify(list.draggingVertically)
        var arrow = findArrow(list)
        verify(arrow, "the arrow row lies in the list")
        verify(arrow.visible)
        tryCompare(arrow, "rotation", 180)
        mouseRelease(list, 150, 350)
        verify(!arrow.visible)
    }

    function findArrow(list) {
        for (var i = 0; i < list.children.length; ++i) {
            var row = list.children[i]
            if (row.height === 48 && row.z === -1 && row.children.length > 0
                    && row.children[0].iconType === "arrow_downward")
                return row.children[0]
        }
        return null
    }

    function test_refreshingKeepsRowOpen() {
        var list = createTemporaryObject(pullListComponent, testCase)
        waitForRendering(list)
        compare(list.topMargin, 0)
        list.handler.refreshing = true
        compare(list.topMargin, 48)
        list.handler.refreshing = false
        compare(list.topMargin, 48, "animated back")
        tryCompare(list, "topMargin", 0)
    }

    // Runs on the same clock as the handler's animations: once it has run, one of theirs
    // started before it has ended.
    NumberAnimation { id: clock; target: clockTarget; property: "x"; from: 0; to: 1; duration: 300 }
    Item { id: clockTarget }

    function waitLongerThanAnimations() {
        clock.restart()
        tryVerify(function () { return !clock.running })
    }

    function test_refreshAgainWhileRowCloses() {
        var list = createTemporaryObject(pullListComponent, testCase)
        waitForRendering(list)
        list.handler.refreshing = true
        list.handler.refreshing = false
        list.handler.refreshing = true
        compare(list.topMargin, 48)
        waitLongerThanAnimations()
        compare(list.topMargin, 48, "the row stays open while refreshing")
        list.handler.refreshing = false
        tryCompare(list, "topMargin", 0)
    }

    // A refresh that ends without having opened the row (it began while the handler was
    // switched off) takes content pulled past the top back, and leaves a scrolled list alone.
    function test_refreshEndsWithRowClosed_data() {
        return [
            { tag: "pulled past the top", contentY: -30, expected: 0 },
            { tag: "scrolled into the rows", contentY: 300, expected: 300 },
            { tag: "at the top", contentY: 0, expected: 0 }
        ]
    }

    function test_refreshEndsWithRowClosed(data) {
        var list = createTemporaryObject(pullListComponent, testCase)
        waitForRendering(list)
        verify(list.contentHeight > list.height + 300)
        list.handler.pullToRefreshEnabled = false
        list.handler.refreshing = true
        list.handler.pullToRefreshEnabled = true
        list.contentY = data.contentY
        list.handler.refreshing = false
        compare(list.topMargin, 0)
        waitLongerThanAnimations()
        compare(list.contentY, data.expected)
    }

    function test_refreshingFromTheStart() {
        var list = createTemporaryObject(pullListComponent, testCase, { refreshingAtStart: true })
        waitForRendering(list)
        compare(list.topMargin, 48, "the row is open")
        list.refreshingAtStart = false
        tryCompare(list, "topMargin", 0)
        compare(list.contentY, 0)
    }

    function test_disabledHandler() {
        var list = createTemporaryObject(pullListComponent, testCase)
        waitForRendering(list)
        list.handler.pullToRefreshEnabled = false
        var spy = createTemporaryObject(spyComponent, testCase, { target: list.handler })
        verify(!findArrow(list).parent.visible)
        pull(list, 250)
        compare(spy.count, 0)
        list.handler.refreshing = true
        compare(list.topMargin, 0)
    }

    function test_footerRefreshesAtEnd() {
        var list = createTemporaryObject(footerListComponent, testCase)
        list.jsonModel.source = rows(30)
        waitForRendering(list)
        compare(footerSpy.hits, 0)
        list.positionViewAtEnd()
        tryCompare(footerSpy, "hits", 1)
        wait(50)
        compare(footerSpy.hits, 1, "once")
        list.positionViewAtBeginning()
        wait(50)
        list.positionViewAtEnd()
        tryCompare(footerSpy, "hits", 2)
        compare(list.footerItem.height, 48)
    }

    function test_shortListFooterWaits() {
        var list = createTemporaryObject(footerListComponent, testCase)
        list.jsonModel.source = rows(2)
        waitForRendering(list)
        wait(50)
        compare(footerSpy.hits, 0)
    }

    function test_footerThatCannotRefresh() {
        var list = createTemporaryObject(footerListComponent, testCase,
                                         { footerCanRefresh: false })
        list.jsonModel.source = rows(30)
        waitForRendering(list)
        compare(list.footerItem.height, 0)
        compare(list.footerItem.width, 0)
        list.positionViewAtEnd()
        wait(50)
        list.positionViewAtBeginning()
        wait(50)
        list.positionViewAtEnd()
        wait(50)
        compare(footerSpy.hits, 0)
    }

    function test_headerRefreshesWhenPulledSlightly() {
        var list = createTemporaryObject(headerListComponent, testCase)
        waitForRendering(list)
        var rest = list.contentY
        compare(rest, -48)
        list.contentY = rest - 20
        tryCompare(headerSpy, "hits", 1)
        list.contentY = rest
        wait(50)
        // Pulled further than the handler is high: no refresh.
        list.contentY = rest - 60
        wait(50)
        compare(headerSpy.hits, 1)
    }
}
