import QtQuick
import QtTest
import Sarvo 4.0

// Pushing and popping pages: the stack's operations, the page signals in their order, the
// life-cycle flags and the vetoes.
TestCase {
    id: testCase
    name: "NavigationStack"
    when: windowShown
    visible: true
    width: 400
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    property var log: []

    Component {
        id: pageComponent

        AppPage {
            id: page
            property string tag: title
            property bool refuse: false
            onPushed: testCase.log.push("pushed:" + tag)
            onPopped: testCase.log.push("popped:" + tag)
            onAppeared: testCase.log.push("appeared:" + tag)
            onDisappeared: testCase.log.push("disappeared:" + tag)
            onWillPop: event => {
                testCase.log.push("willPop:" + tag)
                if (refuse)
                    event.accepted = false
            }
        }
    }

    Component {
        id: stackComponent

        Item {
            property alias stack: stack
            width: testCase.width
            height: testCase.height

            NavigationStack {
                id: stack
                onPushed: page => testCase.log.push("stack.pushed:" + page.tag)
                onPopped: page => testCase.log.push("stack.popped:" + page.tag)

                AppPage {
                    property string tag: "first"
                    title: "First"
                    onAppeared: testCase.log.push("appeared:" + tag)
                    onDisappeared: testCase.log.push("disappeared:" + tag)
                    onPushed: testCase.log.push("pushed:" + tag)
                }
            }
        }
    }

    function createStack() {
        var holder = createTemporaryObject(stackComponent, testCase)
        verify(holder)
        var stack = holder.stack
        tryCompare(stack, "depth", 1)
        log = []
        return stack
    }

    function settle(stack) {
        tryCompare(stack, "transitioning", false)
    }

    function pushPage(stack, title, extra) {
        var options = { title: title }
        for (var key in extra)
            options[key] = extra[key]
        stack.push(pageComponent, options)
        settle(stack)
        return stack.currentPage
    }

    function test_initialPage() {
        var stack = createStack()
        var first = stack.currentPage
        compare(first.objectName, "_Page")
        compare(first.title, "First")
        compare(first.depth, 0)
        verify(first.isCurrentStackPage)
        verify(first.actualNavigationStack === stack)
        verify(first.navigationStack === stack)
        verify(!first.canNavigateBack)
        verify(!stack.canNavigateBack)
        compare(stack.currentTitle, "First")
        verify(stack.navigationBar.titleItem === first.titleItem)
        verify(!stack.navigationBar.backButtonVisible)
        // Below the bar, across the full width.
        compare(first.y, stack.navigationBar.height)
        compare(first.width, stack.width)
        compare(first.height, stack.height - stack.navigationBar.height)
        verify(first.visible)
    }

    function test_pushOrderAndFlags() {
        var stack = createStack()
        var first = stack.currentPage
        var second = pushPage(stack, "second")
        compare(log, ["disappeared:first", "appeared:second", "pushed:second",
                      "stack.pushed:second"])
        compare(stack.depth, 2)
        compare(second.depth, 1)
        verify(second.isCurrentStackPage)
        verify(!first.isCurrentStackPage)
        verify(second.canNavigateBack)
        verify(stack.canNavigateBack)
        verify(stack.navigationBar.backButtonVisible)
        verify(stack.previousPage === first)
        compare(stack.previousTitle, "First")
        compare(stack.currentTitle, "second")
        // The covered page is hidden once the transition has ended.
        verify(second.visible)
        verify(!first.visible)
        compare(second.x, 0)
        verify(!first.enabled)
        verify(second.enabled)
    }

    function test_popOrder() {
        var stack = createStack()
        var first = stack.currentPage
        pushPage(stack, "second")
        log = []
        stack.pop()
        settle(stack)
        compare(log, ["willPop:second", "disappeared:second", "appeared:first",
                      "popped:second", "stack.popped:second"])
        compare(stack.depth, 1)
        verify(stack.currentPage === first)
        verify(first.isCurrentStackPage)
        verify(first.visible)
        compare(first.x, 0)
    }

    function test_lastPageIsNeverPopped() {
        var stack = createStack()
        stack.pop()
        stack.popAllExceptFirst()
        compare(stack.depth, 1)
        compare(log, [])
    }

    function test_refusedPop() {
        var stack = createStack()
        var second = pushPage(stack, "second", { refuse: true })
        log = []
        compare(stack.pop(), false)
        compare(stack.depth, 2)
        verify(stack.currentPage === second)
        compare(log, ["willPop:second"])
    }

    function test_popAllExceptFirst() {
        var stack = createStack()
        var first = stack.currentPage
        pushPage(stack, "second")
        pushPage(stack, "third")
        log = []
        stack.popAllExceptFirst()
        settle(stack)
        compare(stack.depth, 1)
        verify(stack.currentPage === first)
        // Pages in between hear nothing.
        compare(log, ["willPop:third", "disappeared:third", "appeared:first", "popped:third",
                      "stack.popped:third"])
    }

    function test_popToPage() {
        var stack = createStack()
        var second = pushPage(stack, "second")
        pushPage(stack, "third")
        pushPage(stack, "fourth")
        stack.pop(second)
        settle(stack)
        compare(stack.depth, 2)
        verify(stack.currentPage === second)
        // A page that is not on the stack pops nothing.
        var stranger = createTemporaryObject(pageComponent, testCase, { title: "stranger" })
        log = []
        ignoreWarning(/pop: unknown argument/)
        stack.pop(stranger)
        compare(stack.depth, 2)
        compare(log.indexOf("stack.popped:second"), -1)
    }

    function test_popAllExceptFirstAndPushOverRefusal() {
        var stack = createStack()
        var refusing = pushPage(stack, "refusing", { refuse: true })
        stack.popAllExceptFirstAndPush(pageComponent, { title: "new" })
        settle(stack)
        compare(stack.depth, 3)
        compare(stack.currentPage.title, "new")
        verify(stack.getPage(1) === refusing)
    }

    function test_clearAndPush() {
        var stack = createStack()
        pushPage(stack, "second")
        pushPage(stack, "third")
        log = []
        stack.clearAndPush(pageComponent, { title: "fresh" })
        settle(stack)
        compare(stack.depth, 1)
        compare(stack.currentPage.title, "fresh")
        compare(log, ["appeared:fresh", "pushed:fresh", "stack.pushed:fresh"])
        verify(stack.previousPage === null)
        compare(stack.currentPage.depth, 0)
    }

    function test_getPageAndContains() {
        var stack = createStack()
        var first = stack.currentPage
        var second = pushPage(stack, "second")
        verify(stack.getPage(0) === first)
        verify(stack.getPage(1) === second)
        verify(stack.getPage(2) === null)
        verify(stack.getPage(-1) === null)
        verify(stack.contains(second))
        var stranger = createTemporaryObject(pageComponent, testCase, { title: "stranger" })
        verify(!stack.contains(stranger))
    }

    function test_pushByUrl() {
        var stack = createStack()
        stack.push(Qt.resolvedUrl("PageByUrl.qml"), { title: "from a file" })
        settle(stack)
        compare(stack.depth, 2)
        compare(stack.currentPage.title, "from a file")
        verify(stack.currentPage.actualNavigationStack === stack)
    }

    function test_transitionFinished() {
        var stack = createStack()
        var spy = createTemporaryObject(spyComponent, testCase,
                                        { target: stack, signalName: "transitionFinished" })
        pushPage(stack, "second")
        tryCompare(spy, "count", 1)
        stack.pop()
        settle(stack)
        tryCompare(spy, "count", 2)
    }

    Component { id: spyComponent; SignalSpy {} }

    function test_destroyedCurrentPage() {
        var stack = createStack()
        var only = stack.currentPage
        only.destroy()
        tryCompare(stack, "depth", 0)
    }

    function test_destroyedTopPageIsPopped() {
        var stack = createStack()
        // A page pushed as an item belongs to whoever made it, who may destroy it.
        var second = createTemporaryObject(pageComponent, testCase, { title: "second" })
        stack.push(second)
        settle(stack)
        second.destroy()
        tryCompare(stack, "depth", 1)
        settle(stack)
        compare(stack.currentPage.title, "First")
    }

    function test_barHiddenAndTranslucent_data() {
        return [
            { tag: "opaque bar", options: {}, y: 44 },
            { tag: "hidden bar", options: { navigationBarHidden: true }, y: 0 },
            { tag: "translucent bar", options: { navigationBarTranslucency: 0.3 }, y: 0 },
        ]
    }

    function test_barHiddenAndTranslucent(data) {
        var stack = createStack()
        var page = pushPage(stack, "page", data.options)
        compare(page.y, data.y)
        compare(page.height, stack.height - data.y)
        compare(stack.navigationBar.visible, !data.options.navigationBarHidden)
        compare(stack.navigationBar.translucency,
                data.options.navigationBarTranslucency || 0)
    }

    function test_tabNavigationOffset() {
        var stack = createStack()
        var page = pushPage(stack, "page", { navigationBarHidden: true })
        page.tabNavigationOffset = 20
        compare(page.y, 20)
        page.navigationBarHidden = false
        page.navigationBarTranslucency = 0.3
        compare(page.y, 0)
        page.navigationBarTranslucency = 0
        compare(page.y, 64)
    }

    function test_backNavigationDisabledHidesBackButton() {
        var stack = createStack()
        var page = pushPage(stack, "page", { backNavigationEnabled: false })
        verify(page.canNavigateBack)
        verify(!stack.navigationBar.backButtonVisible)
        verify(!stack.canNavigateBack)
    }

    function test_barBackButtonPops() {
        var stack = createStack()
        pushPage(stack, "second")
        var backButton = stack.navigationBar._content.backButton
        verify(backButton.visible)
        verify(backButton.width > 0)
        mouseClick(backButton)
        settle(stack)
        compare(stack.depth, 1)
    }

    function test_leftBarItemReplacesBackButton() {
        var stack = createStack()
        var item = createTemporaryQmlObject(
                    "import Sarvo\nTextButtonBarItem { text: \"Discard\" }", testCase)
        var page = pushPage(stack, "second", { leftBarItem: item })
        verify(!stack.navigationBar.backButtonVisible)
        verify(stack.navigationBar.leftBarItem === item)
        verify(item.parent !== null)
        verify(item.visible)
    }
}
