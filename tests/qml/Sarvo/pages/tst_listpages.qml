import QtQuick
import QtTest
import Sarvo 4.0

// List and flickable pages: the list's model and rows, background clicks, the flickable's
// presets and a page whose declared content scrolls.
TestCase {
    id: testCase
    name: "ListPages"
    when: windowShown
    visible: true
    width: 400
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    Component {
        id: listPageComponent

        ListPage {
            width: testCase.width
            height: testCase.height
        }
    }

    Component { id: spyComponent; SignalSpy {} }

    function test_arrayModelWithSections() {
        var page = createTemporaryObject(listPageComponent, testCase)
        page.section.property = "type"
        page.model = [{ text: "a", type: "x" }, { text: "b", type: "y" }]
        compare(page.listView.count, 2)
        verify(page.listView.model !== page.model)
        compare(page.listView.model.get(0).modelData.text, "a")
    }

    function test_modelObjectUnchanged() {
        var page = createTemporaryObject(listPageComponent, testCase)
        var model = createTemporaryQmlObject("import QtQuick\nListModel { ListElement { text: \"a\" } }",
                                             testCase)
        page.section.property = "type"
        page.model = model
        verify(page.listView.model === model)
    }

    function test_itemSelected() {
        var page = createTemporaryObject(listPageComponent, testCase)
        var spy = createTemporaryObject(spyComponent, testCase,
                                        { target: page, signalName: "itemSelected" })
        page.model = [{ text: "first" }, { text: "second" }]
        waitForRendering(page)
        var row = page.listView.itemAtIndex(1)
        verify(row)
        mouseClick(row)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], 1)
        compare(spy.signalArguments[0][1].text, "second")
    }

    function test_clickBelowRows() {
        var page = createTemporaryObject(listPageComponent, testCase)
        var field = createTemporaryQmlObject("import QtQuick\nTextInput { width: 50; height: 20 }",
                                             testCase)
        var spy = createTemporaryObject(spyComponent, testCase,
                                        { target: page, signalName: "clickedBackground" })
        page.model = [{ text: "only row" }]
        waitForRendering(page)
        field.forceActiveFocus()
        verify(field.activeFocus)
        mouseClick(page, page.width / 2, page.height - 20)
        compare(spy.count, 1)
        verify(!field.activeFocus)
    }

    function test_customDelegateSelectsNothing() {
        var page = createTemporaryObject(listPageComponent, testCase)
        var spy = createTemporaryObject(spyComponent, testCase,
                                        { target: page, signalName: "itemSelected" })
        page.delegate = rowComponent
        page.model = [{ text: "first" }]
        waitForRendering(page)
        mouseClick(page.listView.itemAtIndex(0))
        compare(spy.count, 0)
    }

    Component {
        id: rowComponent
        Rectangle { width: 100; height: 40 }
    }

    function test_pullToRefreshOff() {
        var page = createTemporaryObject(listPageComponent, testCase)
        verify(!page.pullToRefreshHandler.pullToRefreshEnabled)
        compare(page.listView.objectName, "_AppListView")
    }

    function test_flickablePresets() {
        var flickable = createTemporaryQmlObject("import Sarvo\nAppFlickable {}", testCase)
        compare(flickable.flickableDirection, Flickable.VerticalFlick)
        verify(flickable.clip)
        compare(flickable.maximumFlickVelocity, 3000)
        compare(flickable.bottomMargin, 0)
        verify(flickable.scrollsToTop)
        verify(flickable.desktopScrollEnabled)
    }

    function test_flickableInsideBottomTabs() {
        var navigation = createTemporaryQmlObject(
                    "import QtQuick\nimport Sarvo\nNavigation {\n"
                    + "  navigationMode: navigationModeTabs\n"
                    + "  NavigationItem { title: \"a\"; AppFlickable { objectName: \"f\" } }\n}",
                    testCase)
        var flickable = navigation.currentNavigationItem.tabContentItem
        compare(flickable.objectName, "f")
        verify(flickable.isWithinTabNavigation)
        compare(flickable.bottomMargin, 0)
    }

    Component {
        id: flickablePageComponent

        FlickablePage {
            property alias column: column
            width: testCase.width
            height: testCase.height
            flickable.contentHeight: column.height

            Column {
                id: column
                width: parent.width
                Rectangle { width: 100; height: 2000; color: "teal" }
            }
        }
    }

    function test_flickablePageScrolls() {
        var page = createTemporaryObject(flickablePageComponent, testCase)
        // Declared content lies inside the flickable.
        verify(page.column.parent.parent === page.flickable.contentItem)
        compare(page.flickable.contentHeight, 2000)
        verify(page.scrollIndicator.flickable === page.flickable)
        page.flickable.contentY = 500
        compare(page.flickable.contentY, 500)
        var mapped = page.column.mapToItem(page, 0, 0)
        compare(mapped.y, -500)
    }
}
