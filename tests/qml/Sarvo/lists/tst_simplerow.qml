import QtQuick
import QtTest
import Sarvo 4.0

// The standard row: fields taken from the model element, sizes, colours by state, badge,
// disclosure, divider and the selected signal, in lists over real models.
TestCase {
    id: testCase
    name: "SimpleRow"
    when: windowShown
    visible: true
    width: 360
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    property var selections: []

    Component {
        id: arrayListComponent

        AppListView {
            width: 360
            height: 600
            desktopScrollEnabled: false
            delegate: SimpleRow {
                onSelected: index => testCase.selections.push(index)
            }
        }
    }

    Component {
        id: rowComponent
        SimpleRow {}
    }

    Component {
        id: roleListComponent

        AppListView {
            width: 360
            height: 600
            desktopScrollEnabled: false
            model: JsonListModel {
                keyField: "key"
                source: [{ key: 1, name: "Jira Cloud" }, { key: 2, name: "Intranet" }]
            }
            delegate: SimpleRow {
                text: model.name
                iconSource: index === 0 ? IconType.check : " "
            }
        }
    }

    function init() {
        Theme.reset(false)
        selections = []
    }

    // Texts keep 8 bits per channel, colour properties more.
    function same(a, b) {
        var x = Qt.color(a), y = Qt.color(b)
        return Math.abs(x.r - y.r) < 0.01 && Math.abs(x.g - y.g) < 0.01
                && Math.abs(x.b - y.b) < 0.01 && Math.abs(x.a - y.a) < 0.01
    }

    function colorIs(actual, expected, what) {
        verify(same(actual, expected), (what || "") + ": " + actual + " != " + expected)
    }

    function createList(array) {
        var list = createTemporaryObject(arrayListComponent, testCase)
        list.model = array
        waitForRendering(list)
        return list
    }

    function test_fieldsFromElement() {
        var list = createList([{ text: "Settings", detailText: "All of them", icon: IconType.cog,
                                 badgeValue: "3", active: true }])
        var row = list.itemAtIndex(0)
        compare(row.text, "Settings")
        compare(row.detailText, "All of them")
        compare(row.iconSource, IconType.cog)
        compare(row.badgeValue, "3")
        compare(row.active, true)
        compare(row.textItem.text, "Settings")
        compare(row.detailTextItem.text, "All of them")
        verify(row.enabled)
        verify(row.visible)
    }

    function test_falsyFields_data() {
        return [
            { tag: "number zero", element: { text: 0, detailText: 0, badgeValue: 0 },
              text: "", badge: "" },
            { tag: "string zero", element: { text: "0", badgeValue: "0" }, text: "0",
              badge: "0" },
            { tag: "missing", element: {}, text: "", badge: "" },
            { tag: "null", element: { text: null, badgeValue: null }, text: "", badge: "" }
        ]
    }

    function test_falsyFields(data) {
        var row = createList([data.element]).itemAtIndex(0)
        compare(row.text, data.text)
        compare(row.badgeValue, data.badge)
        compare(row.detailText, "")
        compare(row.active, false)
    }

    function test_enabledAndVisible_data() {
        return [
            { tag: "missing", element: { text: "a" }, enabled: true, visible: true },
            { tag: "false", element: { text: "a", enabled: false, visible: false },
              enabled: false, visible: false },
            { tag: "zero and null", element: { text: "a", enabled: 0, visible: null },
              enabled: true, visible: false },
            { tag: "true", element: { text: "a", enabled: true, visible: 1 }, enabled: true,
              visible: true }
        ]
    }

    function test_enabledAndVisible(data) {
        var row = createList([data.element]).itemAtIndex(0)
        compare(row.enabled, data.enabled)
        compare(row.visible, data.visible)
    }

    function test_numberModelLeavesItemNull() {
        var list = createList(3)
        var row = list.itemAtIndex(1)
        compare(row.item, null)
        compare(row.text, "")
        verify(row.enabled)
        verify(row.visible)
    }

    function test_roleModelBindings() {
        var list = createTemporaryObject(roleListComponent, testCase)
        waitForRendering(list)
        var first = list.itemAtIndex(0)
        var second = list.itemAtIndex(1)
        compare(first.item, null)
        compare(first.text, "Jira Cloud")
        compare(second.text, "Intranet")
        // A space keeps the icon cell, so both texts start at the same x.
        verify(second.icon.parent.visible)
        compare(second.textItem.mapToItem(second, 0, 0).x,
                first.textItem.mapToItem(first, 0, 0).x)
        list.model.source = [{ key: 1, name: "Jira Cloud" }, { key: 2, name: "Extranet" }]
        compare(list.itemAtIndex(1).text, "Extranet")
    }

    function test_heights() {
        var list = createList([{ text: "One line" }, { text: "Two", detailText: "lines" },
                               { text: "hidden", visible: false }])
        var one = list.itemAtIndex(0)
        var two = list.itemAtIndex(1)
        var hidden = list.itemAtIndex(2)
        var expectedOne = Math.max(48, 2 * 12 + one.textItem.height + 1)
        compare(one.height, expectedOne)
        compare(two.height, Math.max(48, 2 * 12 + two.textItem.height + 5
                                     + two.detailTextItem.height + 1))
        compare(hidden.height, 0)
        // In a hidden list the same row keeps its height.
        list.visible = false
        verify(hidden.height > 0)
        list.visible = true
        compare(hidden.height, 0)
    }

    function test_minimumHeightCentresContent() {
        var row = createTemporaryObject(rowComponent, testCase, { text: "x" })
        row.style.minimumHeight = 200
        compare(row.height, 200)
        var textY = row.textItem.mapToItem(row, 0, 0).y
        verify(Math.abs(textY + row.textItem.height / 2 - 100) <= 1, "centred: " + textY)
    }

    function test_imageAutoSize() {
        var source = Qt.resolvedUrl("../images/data/square.png")
        var row = createTemporaryObject(rowComponent, testCase,
                                        { text: "Main", detailText: "Detail", imageSource: source })
        waitForRendering(row)
        var side = row.textItem.height + row.detailTextItem.height + 5
        compare(row.image.width, side)
        compare(row.image.height, side)
        compare(row.detailTextItem.mapToItem(row, 0, 0).x, row.textItem.mapToItem(row, 0, 0).x)

        row.autoSizeImage = false
        waitForRendering(row)
        compare(row.image.width, 22)
        compare(row.detailTextItem.mapToItem(row, 0, 0).x, 15, "under the image, at the left")

        row.autoSizeImage = true
        row.imageMaxSize = 10
        tryCompare(row.image, "width", 10)
    }

    function test_colours() {
        var row = createTemporaryObject(rowComponent, testCase,
                                        { text: "t", detailText: "d" })
        var style = row.style
        var background = row.children[0]
        colorIs(background.color, style.backgroundColor, "background")
        colorIs(row.textItem.color, style.textColor, "text")
        colorIs(row.detailTextItem.color, style.detailTextColor, "detail")

        style.selectedBackgroundColor = "#123456"
        style.selectedTextColor = "#00ff00"
        mousePress(row, 20, 10)
        tryVerify(function () { return same(background.color, "#123456") })
        tryVerify(function () { return same(row.textItem.color, "#00ff00") })
        tryVerify(function () { return same(row.detailTextItem.color, "#00ff00") })
        mouseRelease(row, 20, 10)
        tryVerify(function () { return same(background.color, style.backgroundColor) })

        row.active = true
        tryVerify(function () { return same(row.textItem.color, style.activeTextColor) })
        colorIs(row.detailTextItem.color, style.activeTextColor, "active detail")
        row.active = false
        row.enabled = false
        tryVerify(function () {
            return same(row.textItem.color, style.disabledTextColor)
        })
        tryVerify(function () {
            return same(row.detailTextItem.color, style.detailTextColor)
        })
    }

    function test_androidPressKeepsBackground() {
        Theme.platform = "android"
        var row = createTemporaryObject(rowComponent, testCase, { text: "t" })
        row.style.selectedTextColor = "#00ff00"
        var background = row.children[0]
        mousePress(row, 20, 10)
        tryVerify(function () { return same(row.textItem.color, "#00ff00") })
        colorIs(background.color, row.style.backgroundColor, "unchanged on Android")
        mouseRelease(row, 20, 10)
    }

    function findByText(item, text) {
        if (item.text === text)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = findByText(item.children[i], text)
            if (found)
                return found
        }
        return null
    }

    function test_badgeAndDisclosure_data() {
        return [
            { tag: "badge", badge: "7", disclosure: false, enabled: true,
              badgeShown: true, arrowShown: false },
            { tag: "arrow", badge: "", disclosure: true, enabled: true,
              badgeShown: false, arrowShown: true },
            { tag: "disabled with badge", badge: "7", disclosure: true, enabled: false,
              badgeShown: true, arrowShown: false },
            { tag: "disabled without badge", badge: "", disclosure: true, enabled: false,
              badgeShown: false, arrowShown: false }
        ]
    }

    function test_badgeAndDisclosure(data) {
        var row = createTemporaryObject(rowComponent, testCase,
                                        { text: "t", badgeValue: data.badge,
                                          showDisclosure: data.disclosure,
                                          enabled: data.enabled })
        waitForRendering(row)
        var arrow = findByText(row, IconType.angleright)
        verify(arrow)
        compare(arrow.visible, data.arrowShown)
        var rightArea = arrow.parent.parent
        compare(rightArea.visible, data.badgeShown || data.arrowShown)
        var badgeText = findByText(row, "7")
        if (data.badgeShown) {
            verify(badgeText && badgeText.parent.visible)
            var badge = badgeText.parent
            // Short text: a circle.
            compare(badge.width, badge.height)
            compare(badge.radius, badge.height / 2)
        }
    }

    function test_dividerPlacement_data() {
        return [
            { tag: "desktop, icon", platform: "linux", icon: IconType.cog, x: 0 },
            { tag: "android, icon", platform: "android", icon: IconType.cog, x: 0 },
            { tag: "ios, icon", platform: "ios", icon: IconType.cog, x: 16 + 30 },
            { tag: "ios, text only", platform: "ios", icon: "", x: 15 }
        ]
    }

    function test_dividerPlacement(data) {
        Theme.platform = data.platform
        var row = createTemporaryObject(rowComponent, testCase,
                                        { text: "t", iconSource: data.icon })
        waitForRendering(row)
        var divider = row.children[row.children.length - 1]
        compare(divider.x, data.x)
        compare(divider.width, row.width - data.x)
        compare(divider.height, 1)
        compare(divider.y + divider.height, row.height)
    }

    function test_selectedOnRelease() {
        var list = createList([{ text: "a" }, { text: "b" }, { text: "c", enabled: false }])
        var second = list.itemAtIndex(1)
        mouseClick(second, 30, 10)
        compare(selections, [1])
        // Released outside the row: still a selection.
        mousePress(second, 30, 10)
        mouseRelease(list, 30, 300)
        compare(selections, [1, 1])
        // A disabled row takes no press.
        mouseClick(list.itemAtIndex(2), 30, 10)
        compare(selections, [1, 1])
    }

    function test_selectedOutsideViewIsIndexZero() {
        var row = createTemporaryObject(rowComponent, testCase, { text: "free" })
        var spy = createTemporaryObject(spyComponent, testCase,
                                        { target: row, signalName: "selected" })
        mouseClick(row, 10, 10)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], 0)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function test_styleOverrideKeepsFollowingTheme() {
        var row = createTemporaryObject(rowComponent, testCase, { text: "t" })
        row.style.showDisclosure = true
        Theme.listItem.minimumHeight = 60
        compare(row.height, 60)
        compare(row.showDisclosure, true)
    }

    function test_itemChangedRefreshes() {
        var element = { text: "before" }
        var list = createList([element])
        var row = list.itemAtIndex(0)
        row.item.text = "after"
        compare(row.text, "before")
        row.itemChanged()
        compare(row.text, "after")
    }

    Component {
        id: customIconComponent

        Rectangle {
            objectName: "customIcon"
            width: 10
            height: 10
            property bool seenSelected: parent.selected
            property var seenNavItem: parent.navItem
            property bool seenTabControl: parent.tabControl
        }
    }

    function test_customIconFromNavigationItem() {
        var navItem = { iconComponent: customIconComponent, title: "Worklogs" }
        var row = createList([{ text: "Worklogs", active: true, _tundoNavItem: navItem }])
                .itemAtIndex(0)
        var cellItem = row.icon.parent
        verify(cellItem.visible, "the icon cell shows for a navigation item")
        verify(!row.icon.visible, "the default glyph does not")
        var custom = null
        for (var i = 0; i < cellItem.children.length; ++i) {
            if (cellItem.children[i].objectName === "customIcon")
                custom = cellItem.children[i]
        }
        verify(custom)
        compare(custom.seenSelected, true)
        compare(custom.seenNavItem.title, "Worklogs")
        compare(custom.seenTabControl, false)
    }
}
