import QtQuick
import QtQuick.Controls
import QtTest
import Sarvo 4.0

// The list view: empty view, sections for arrays, scroll positions, bottom margin and the
// desktop wheel scrolling switch.
TestCase {
    id: testCase
    name: "AppListView"
    when: windowShown
    visible: true
    width: 300
    height: 400

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    Component {
        id: listComponent

        AppListView {
            width: 300
            height: 400
            desktopScrollEnabled: false
            delegate: Rectangle {
                width: ListView.view.width
                height: 50
                property var data: modelData
            }
        }
    }

    Component {
        id: listModelComponent
        ListModel {}
    }

    Component {
        id: jsonModelComponent
        JsonListModel { keyField: "id" }
    }

    function createList(properties) {
        var list = createTemporaryObject(listComponent, testCase, properties || {})
        verify(list)
        return list
    }

    function rows(n, offset) {
        var result = []
        for (var i = 0; i < n; ++i)
            result.push({ id: "r" + (i + (offset || 0)), text: "Row " + (i + (offset || 0)) })
        return result
    }

    function test_presets() {
        var list = createList()
        compare(list.objectName, "_AppListView")
        compare(list.cacheBuffer, 10000)
        compare(list.maximumFlickVelocity, 3000)
        compare(list.currentIndex, 0)
        compare(list.headerPositioning, ListView.InlineHeader)
        compare(list.header, null)
        compare(list.pixelAligned, true)
        compare(list.bottomMargin, 0)
        verify(list.clip)
        verify(Qt.colorEqual(list.backgroundColor, "transparent"))
        compare(list.emptyText.text, "")
    }

    function test_emptyView_data() {
        return [
            { tag: "unset", model: undefined, empty: true },
            { tag: "null", model: null, empty: true },
            { tag: "empty array", model: [], empty: true },
            { tag: "array", model: [1, 2], empty: false },
            { tag: "empty list model", model: "list:0", empty: true },
            { tag: "list model", model: "list:3", empty: false },
            { tag: "empty json model", model: "json:0", empty: true },
            { tag: "json model", model: "json:2", empty: false }
        ]
    }

    function test_emptyView(data) {
        var list = createList()
        var model = data.model
        if (typeof model === "string") {
            var parts = model.split(":")
            var n = Number(parts[1])
            if (parts[0] === "list") {
                model = createTemporaryObject(listModelComponent, testCase)
                for (var i = 0; i < n; ++i)
                    model.append({ text: "x" + i })
            } else {
                model = createTemporaryObject(jsonModelComponent, testCase)
                model.source = rows(n)
            }
        }
        list.model = model
        compare(list.emptyView.visible, data.empty)
    }

    function test_emptyViewFollowsRows() {
        var list = createList()
        var model = createTemporaryObject(jsonModelComponent, testCase)
        list.model = model
        list.emptyText.text = "No worklogs"
        verify(list.emptyView.visible)
        // The view applies model changes at its next layout.
        model.source = rows(1)
        tryCompare(list.emptyView, "visible", false)
        model.source = []
        tryCompare(list.emptyView, "visible", true)
        compare(list.emptyText.font.pixelSize, 24)
    }

    function test_prepareArraySections() {
        var list = createList()
        list.section.property = "type"
        var element = { type: "A", text: "one" }
        var model = list.prepareArraySections([element, { type: "B", text: "two" }])
        compare(model.count, 2)
        compare(model.get(0).type, "A")
        compare(model.get(0).modelData.text, "one")
        compare(model.get(1).type, "B")
        // The same model object serves every call; a second call replaces the rows.
        var again = list.prepareArraySections([{ type: "C" }])
        compare(again, model)
        compare(model.count, 1)
        compare(model.get(0).type, "C")
    }

    function test_prepareArraySectionsWithoutSection() {
        var list = createList()
        var model = list.prepareArraySections([{ type: "A" }])
        compare(model.count, 1)
        compare(model.get(0).modelData.type, "A")
        compare(model.get(0).type, undefined)
    }

    function test_delegatesReadModelData() {
        var list = createList()
        list.section.property = "type"
        list.model = list.prepareArraySections([{ type: "A", text: "one" }])
        waitForRendering(list)
        var item = list.itemAtIndex(0)
        verify(item)
        compare(item.data.text, "one")
    }

    function test_scrollPosition() {
        var list = createList()
        var model = createTemporaryObject(jsonModelComponent, testCase)
        model.source = rows(40)
        list.model = model
        list.contentY = 50 * 10 + 20
        var position = list.getScrollPosition()
        compare(position.index, 10)
        compare(position.pos.y, -20)

        // Three rows inserted on top move everything down; restoring keeps row 10 in place.
        model.source = rows(3, 100).concat(rows(40))
        list.restoreScrollPosition(position, 3)
        compare(list.indexAt(0, list.contentY), 13)
        var item = list.itemAtIndex(13)
        compare(item.mapToItem(list, 0, 0).y, -20)
    }

    function test_scrollPositionWithoutItem() {
        var list = createList()
        var position = list.getScrollPosition()
        compare(position.index, -1)
        compare(position.pos.x, 0)
        compare(position.pos.y, 0)
    }

    function test_horizontalDirection_data() {
        return [
            { tag: "vertical", direction: Flickable.VerticalFlick, horizontal: false },
            { tag: "horizontal", direction: Flickable.HorizontalFlick, horizontal: true },
            { tag: "both", direction: Flickable.HorizontalAndVerticalFlick, horizontal: true },
            { tag: "auto, same width", direction: Flickable.AutoFlickDirection,
              contentWidth: 300, horizontal: false },
            { tag: "auto, other width", direction: Flickable.AutoFlickDirection,
              contentWidth: 200, horizontal: true },
            { tag: "if needed, narrower", direction: Flickable.AutoFlickIfNeeded,
              contentWidth: 200, horizontal: false },
            { tag: "if needed, wider", direction: Flickable.AutoFlickIfNeeded,
              contentWidth: 500, horizontal: true }
        ]
    }

    function test_horizontalDirection(data) {
        var list = createList()
        list.flickableDirection = data.direction
        if (data.contentWidth !== undefined)
            list.contentWidth = data.contentWidth
        compare(list.isHorizontalFlickableDirection, data.horizontal)
    }

    Component {
        id: defaultListComponent
        AppListView { width: 300; height: 400 }
    }

    function test_desktopScrollFollowsDirection() {
        var list = createTemporaryObject(defaultListComponent, testCase)
        compare(list.desktopScrollEnabled, system.desktopPlatform)
        list.orientation = ListView.Horizontal
        list.flickableDirection = Flickable.HorizontalFlick
        compare(list.desktopScrollEnabled, false)
    }

    Component {
        id: navigationComponent

        Item {
            property alias list: innerList
            property int tabPosition: TabBar.Footer
            property int navigationMode: 1
            readonly property int navigationModeTabs: 1
            readonly property int navigationModeTabsAndDrawer: 2
            objectName: "_Navigation"

            Item {
                AppListView { id: innerList }
            }
        }
    }

    function test_bottomMargin() {
        NativeUtils.setSimulatedEdgeInset(0, 0, 34, 0)
        var list = createList()
        compare(list.bottomMargin, 34)
        compare(list.navigationAncestor, null)

        var navigation = createTemporaryObject(navigationComponent, testCase)
        compare(navigation.list.navigationAncestor, navigation)
        compare(navigation.list.isWithinTabNavigation, true)
        compare(navigation.list.bottomMargin, 0)
        navigation.navigationMode = 0
        compare(navigation.list.bottomMargin, 34)
        NativeUtils.setSimulatedEdgeInset(0, 0, 0, 0)
        compare(list.bottomMargin, 0)
    }

    function test_statusBarTapScrollsToTop() {
        var list = createList()
        var model = createTemporaryObject(jsonModelComponent, testCase)
        model.source = rows(40)
        list.model = model
        list.contentY = 600
        NativeUtils.statusBarTapped()
        compare(list.contentY, 600, "animated, not jumped")
        tryCompare(list, "contentY", 0)
        list.contentY = 600
        list.scrollsToTop = false
        NativeUtils.statusBarTapped()
        wait(300)
        compare(list.contentY, 600)
    }

    Component {
        id: searchSpyComponent
        SignalSpy { signalName: "search" }
    }

    function test_searchHeader() {
        var list = createList({ showSearch: true })
        verify(list.headerItem, "a header holds the search bar")
        compare(list.headerPositioning, ListView.OverlayHeader)
        compare(list.currentIndex, -1)
        compare(list.headerItem.z, 10)
        var bar = list.headerItem.bar
        if (!bar)
            skip("this module has no search bar")
        var spy = createTemporaryObject(searchSpyComponent, testCase, { target: list })
        compare(bar.showDivider, true)
        if (bar.textField)
            bar.textField.forceActiveFocus()
        else
            bar.forceActiveFocus()
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        keyClick(Qt.Key_C)
        compare(spy.count, 3)
        compare(spy.signalArguments[2][0], "abc")
        keyClick(Qt.Key_Return)
        verify(spy.count >= 4)
        compare(spy.signalArguments[spy.count - 1][0], "abc")
    }
}
