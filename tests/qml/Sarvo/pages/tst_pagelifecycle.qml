import QtQuick
import QtTest
import Sarvo 4.0

// Pages outside stacks, nested in pages and in split view; their flags, size and place; the
// transition sets the stack picks; the iOS back swipe.
TestCase {
    id: testCase
    name: "PageLifeCycle"
    when: windowShown
    visible: true
    width: 1200
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    property var log: []

    Component {
        id: pageComponent

        AppPage {
            property string tag: title
            onAppeared: testCase.log.push("appeared:" + tag)
            onDisappeared: testCase.log.push("disappeared:" + tag)
        }
    }

    Component {
        id: stackComponent

        Item {
            property alias stack: stack
            property alias first: first
            width: testCase.width
            height: testCase.height

            NavigationStack {
                id: stack
                AppPage {
                    id: first
                    title: "First"
                    property string tag: "first"
                    onAppeared: testCase.log.push("appeared:first")
                    onDisappeared: testCase.log.push("disappeared:first")

                    AppPage {
                        id: nested
                        objectName: "nested"
                        title: "Nested"
                    }
                }
            }
        }
    }

    function createStack(width) {
        var holder = createTemporaryObject(stackComponent, testCase)
        verify(holder)
        if (width)
            holder.width = width
        tryCompare(holder.stack, "depth", 1)
        log = []
        return holder
    }

    function settle(stack) {
        tryCompare(stack, "transitioning", false)
    }

    function init() {
        log = []
    }

    function cleanup() {
        Theme.platform = "linux"
    }

    function test_freePage() {
        var page = createTemporaryObject(pageComponent, testCase, { title: "free" })
        compare(page.navigationStack, null)
        compare(page.navigationBar, null)
        page.tabNavigationOffset = 20
        compare(page.y, 20)
        verify(page.visible)
        verify(!page.isCurrentStackPage)
        verify(!page.canNavigateBack)
        compare(log, [])
        verify(page.enabled)
        // Content is moved into the safe-area container.
        var child = createTemporaryQmlObject("import QtQuick\nItem {}", page)
        verify(child.parent !== page)
        verify(child.parent.safeArea === page.safeArea)
    }

    // A page kept by the application (pushed as an item, not made from a component) can be
    // popped and pushed again: it shows and takes input again each time.
    function test_pageCanBePushedAgain_data() {
        return [ { tag: "linux" }, { tag: "ios" }, { tag: "android" } ]
    }

    function test_pageCanBePushedAgain(data) {
        Theme.platform = data.tag
        var holder = createStack()
        var stack = holder.stack
        var page = createTemporaryObject(pageComponent, testCase, { title: "kept" })
        for (var round = 0; round < 3; ++round) {
            stack.push(page)
            settle(stack)
            compare(stack.currentPage, page)
            tryVerify(function () { return page.visible }, 5000, "visible " + round)
            verify(page.enabled, "enabled " + round)
            compare(page.x, 0)
            compare(page.opacity, 1)
            verify(!holder.first.visible)
            stack.pop()
            settle(stack)
            compare(stack.currentPage, holder.first)
            verify(!page.visible)
            verify(holder.first.visible && holder.first.enabled)
        }
    }

    function test_nestedPage() {
        var holder = createStack()
        var nested = findChild(holder.first, "nested")
        verify(nested)
        compare(nested.actualNavigationStack, null)
        verify(nested.navigationStack === holder.stack)
        compare(nested.navigationBar, null)
        compare(nested.y, 0)
        verify(nested.visible)
    }

    function test_leftColumnWidth_data() {
        return [
            { tag: "wide", width: 1200, left: 300 },
            { tag: "narrow", width: 600, left: 200 },
        ]
    }

    function test_leftColumnWidth(data) {
        var holder = createStack(data.width)
        compare(holder.stack.leftColumnWidth, data.left)
    }

    function test_splitView() {
        var holder = createStack()
        var stack = holder.stack
        var first = holder.first
        stack.splitView = true
        verify(stack.splitViewActive)
        verify(first.isLeftCol)
        verify(stack.leftColumnPage === first)
        // The left bar serves the page; the main bar has none.
        verify(stack.leftColumnBar.visible)
        verify(stack.leftColumnBar.titleItem === first.titleItem)
        verify(stack.navigationBar.visible)
        compare(stack.navigationBar.titleItem, null)
        compare(stack.currentTitle, "")
        compare(first.width, 300)
        compare(first.mapToItem(stack, 0, 0).x, 0)
        compare(first.z, 1)
        verify(first.navigationBar === stack.leftColumnBar)

        stack.push(pageComponent, { title: "right" })
        settle(stack)
        var right = stack.currentPage
        // The left page stays current; the new page has no way back.
        compare(log, ["appeared:right"])
        compare(stack.previousPage, null)
        verify(first.isCurrentStackPage)
        verify(right.isCurrentStackPage)
        verify(!right.canNavigateBack)
        verify(!stack.navigationBar.backButtonVisible)
        verify(first.visible)
        compare(right.mapToItem(stack, 0, 0).x, 300)
        compare(right.width, 900)
        compare(stack.currentTitle, "right")

        stack.push(pageComponent, { title: "deeper" })
        settle(stack)
        verify(stack.currentPage.canNavigateBack)
        verify(stack.navigationBar.backButtonVisible)
        verify(first.visible)
        verify(!right.visible)
        stack.popAllExceptFirst()
        settle(stack)
        compare(stack.depth, 1)
        verify(first.visible)
    }

    function test_transitionSets() {
        var holder = createStack()
        var stack = holder.stack
        verify(stack.transitionDelegate === stack.transitionDelegateiOS)
        Theme.platform = "android"
        verify(stack.transitionDelegate === stack.transitionDelegateAndroid)
        Theme.platform = "ios"
        verify(stack.transitionDelegate === stack.transitionDelegateiOS)
        compare(Theme.stackViewTransitionDuration, 500)
        var custom = createTemporaryQmlObject("import QtQuick\nQtObject {\n"
                                              + "  property Transition pushEnter: null\n"
                                              + "  property Transition pushExit: null\n"
                                              + "  property Transition popEnter: null\n"
                                              + "  property Transition popExit: null\n}",
                                              testCase)
        stack.transitionDelegate = custom
        stack.push(pageComponent, { title: "immediate" })
        compare(stack.currentPage.x, 0)
        settle(stack)
    }

    function test_androidPushSlidesUp() {
        Theme.platform = "android"
        var holder = createStack()
        var stack = holder.stack
        stack.push(pageComponent, { title: "up" })
        var page = stack.currentPage
        tryVerify(function () { return page.yOffset > 0 }, 1000, "the page comes from below")
        compare(page.xOffset, 0)
        settle(stack)
        compare(page.yOffset, 0)
        compare(page.y, stack.navigationBar.height)
    }

    function test_iosPushMovesCoveredPageHalfway() {
        var holder = createStack()
        var stack = holder.stack
        var first = holder.first
        var seen = 0
        var watcher = function () { seen = Math.min(seen, first.xOffset) }
        first.xOffsetChanged.connect(watcher)
        stack.push(pageComponent, { title: "second" })
        settle(stack)
        first.xOffsetChanged.disconnect(watcher)
        fuzzyCompare(seen, -first.width / 2, 1)
        compare(stack.currentPage.x, 0)
    }

    // The back swipe exists under the iOS theme only. The pointer is placed in the stack's
    // coordinates, as the page moves under it. Whether a swipe is a flick is read from the
    // time between its moves: the swipe's clock is pinned to `stepMs` a move, so that the
    // answer never depends on how fast the machine delivers the test's events. A swipe at
    // rest as long as the clock may show reads as slow too.
    function swipe(page, fromX, toX, stepMs) {
        var clock = { now: 1000 }
        var velocity = swipeVelocity(page, page)
        verify(velocity, "the back swipe measures its speed")
        velocity._clock = function () { return clock.now }
        page = page.navigationStack
        mousePress(page, fromX, 200)
        var steps = 10
        for (var i = 1; i <= steps; ++i) {
            clock.now += stepMs
            mouseMove(page, fromX + (toX - fromX) * i / steps, 200)
        }
        mouseRelease(page, toX, 200)
    }

    // The speed measurement of the back swipe of `page`, among the items inside `item`.
    function swipeVelocity(item, page) {
        if (item.timeUntil !== undefined && item._clock !== undefined && item.target === page)
            return item
        var children = item.children || []
        for (var i = 0; i < children.length; ++i) {
            var found = swipeVelocity(children[i], page)
            if (found)
                return found
        }
        return null
    }

    readonly property int slowStepMs: 100
    readonly property int quickStepMs: 5

    function test_backSwipe_data() {
        return [
            { tag: "slow past the threshold", from: 5, to: 360, stepMs: slowStepMs, popped: true },
            { tag: "slow short of it", from: 5, to: 240, stepMs: slowStepMs, popped: false },
            { tag: "flick short of it", from: 5, to: 240, stepMs: quickStepMs, popped: true },
            { tag: "press too far from the edge", from: 80, to: 500, stepMs: slowStepMs,
              popped: false },
        ]
    }

    function test_backSwipe(data) {
        Theme.platform = "ios"
        var holder = createStack()
        var stack = holder.stack
        stack.push(pageComponent, { title: "second" })
        settle(stack)
        var page = stack.currentPage
        compare(page.width, 1200)
        swipe(page, data.from, data.to, data.stepMs)
        if (data.popped) {
            tryCompare(stack, "depth", 1)
        } else {
            settle(stack)
            tryCompare(page, "x", 0)
            compare(stack.depth, 2)
        }
    }

    function test_backSwipeRefused() {
        Theme.platform = "ios"
        var holder = createStack()
        var stack = holder.stack
        stack.push(pageComponent, { title: "second" })
        settle(stack)
        var page = stack.currentPage
        page.willPop.connect(function (event) { event.accepted = false })
        swipe(page, 5, 600, slowStepMs)
        tryCompare(page, "x", 0)
        compare(stack.depth, 2)
    }

    function test_noBackSwipeOffIos() {
        var holder = createStack()
        var stack = holder.stack
        stack.push(pageComponent, { title: "second" })
        settle(stack)
        var page = stack.currentPage
        swipe(page, 5, 600, slowStepMs)
        wait(100)
        compare(stack.depth, 2)
        compare(page.x, 0)
    }
}
