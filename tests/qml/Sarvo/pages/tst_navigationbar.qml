import QtQuick
import QtTest
import Sarvo 4.0

// The navigation bar's slots and title layout, its translucency mix, the bar items and the
// row that moves items into its overflow menu.
TestCase {
    id: testCase
    name: "NavigationBar"
    when: windowShown
    visible: true
    width: 400
    height: 300

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    Component {
        id: barComponent

        Item {
            property alias bar: bar
            width: testCase.width
            height: testCase.height
            NavigationBar { id: bar }
        }
    }

    Component {
        id: titleComponent
        Text {
            objectName: "_DefaultTitleItem"
            text: "A title"
            width: parent ? parent.width : implicitWidth
            elide: Text.ElideRight
        }
    }

    Component {
        id: textItemComponent
        TextButtonBarItem {}
    }

    Component {
        id: buttonComponent
        ButtonBarItem {}
    }

    Component {
        id: rectComponent
        Rectangle { color: "red" }
    }

    function createBar() {
        var holder = createTemporaryObject(barComponent, testCase)
        verify(holder)
        return holder.bar
    }

    function settle() {
        wait(0)
        wait(0)
    }

    function test_geometry() {
        var bar = createBar()
        compare(bar.width, testCase.width)
        // Not at the window's top edge when nested, but here at y 0: spacing is the status
        // bar's, which the desktop does not have.
        compare(bar.topSpacing, 0)
        compare(bar.height, Theme.navigationBar.height)
    }

    function test_translucencyMix_data() {
        return [
            { tag: "opaque", t1: 0, t2: 0, f: 0.5, alpha: 1 },
            { tag: "fully translucent", t1: 1, t2: 1, f: 0, alpha: 0 },
            { tag: "push half way", t1: 0, t2: 1, f: 0.5, alpha: 0.5 },
            { tag: "pop half way", t1: 0, t2: 1, f: -0.5, alpha: 0.5 },
            { tag: "current only", t1: 0.4, t2: 1, f: 0, alpha: 0.6 },
        ]
    }

    function test_translucencyMix(data) {
        var bar = createBar()
        fuzzyCompare(bar.calculateAlpha(data.t1, data.t2, data.f), data.alpha, 1e-9)
        var colour = bar.calculateBackground(Qt.rgba(0.2, 0.4, 0.6, 1), data.t1, data.t2, data.f)
        fuzzyCompare(colour.a, data.alpha, 0.01)
        fuzzyCompare(colour.r, 0.2, 0.01)
    }

    function test_defaultTitleRestyled() {
        var bar = createBar()
        var title = createTemporaryObject(titleComponent, testCase)
        var custom = createTemporaryQmlObject("import QtQuick\nText { text: \"x\"; color: \"red\" }",
                                              testCase)
        bar.titleItem = title
        verify(Qt.colorEqual(title.color, bar.titleColor))
        compare(title.font.pixelSize, bar.titleTextSize)
        bar.titleColor = "green"
        bar.titleTextSize = 30
        verify(Qt.colorEqual(title.color, "green"))
        compare(title.font.pixelSize, 30)
        bar.titleItem = custom
        bar.titleColor = "blue"
        verify(Qt.colorEqual(custom.color, "red"))
    }

    function test_centredTitleNarrowed() {
        var bar = createBar()
        var title = createTemporaryObject(titleComponent, testCase)
        title.text = "A very long title that does not fit between the two items at all, really"
        bar.titleItem = title
        bar.backButtonVisible = true
        var right = createTemporaryObject(textItemComponent, testCase, { text: "Save" })
        bar.rightBarItem = right
        settle()
        var content = bar._content
        var leftWidth = content.leftItem.width
        verify(leftWidth > 0)
        compare(content.rightItem.width, right.width)
        var expected = content.width - 2 * Math.max(leftWidth, right.width)
        compare(content.titleItemContainer.width, expected)
        compare(title.width, expected)
        compare(content.titleItemContainer.x, (content.width - expected) / 2)
        compare(title.elide, Text.ElideRight)
        // An empty right slot reserves the default padding.
        bar.rightBarItem = null
        bar.backButtonVisible = false
        settle()
        compare(content.leftItem.width, 0)
        compare(content.titleItemContainer.width,
                content.width - 2 * bar.defaultBarItemPadding)
    }

    function test_leftAlignedTitle() {
        var bar = createBar()
        bar.titleAlignLeft = true
        var title = createTemporaryObject(titleComponent, testCase)
        bar.titleItem = title
        settle()
        compare(bar._content.titleItemContainer.x, bar.defaultBarItemPadding)
        compare(bar._content.titleItemContainer.width, title.implicitWidth)
    }

    function test_backButtonReplacesLeftItem() {
        var bar = createBar()
        var left = createTemporaryObject(textItemComponent, testCase, { text: "Discard" })
        bar.leftBarItem = left
        compare(bar._content.leftItem.width, left.width)
        verify(left.parent === bar._content.leftItem)
        bar.backButtonVisible = true
        verify(bar._content.backButton.parent === bar._content.leftItem)
        compare(bar._content.leftItem.width, bar._content.backButton.width)
    }

    // Without a way back the back button is shown nowhere: not in the left slot, not at the
    // layer's origin where it was declared.
    function test_backButtonHiddenWithoutWayBack() {
        var bar = createBar()
        var button = bar._content.backButton
        verify(!bar.backButtonVisible)
        verify(!button.visible)
        compare(bar._content.leftItem.width, 0)
        bar.backButtonVisible = true
        verify(button.visible)
        verify(button.parent === bar._content.leftItem)
        bar.backButtonVisible = false
        verify(!button.visible)
        compare(bar._content.leftItem.width, 0)
    }

    function test_itemColours() {
        var bar = createBar()
        var left = createTemporaryObject(textItemComponent, testCase, { text: "Discard" })
        bar.leftBarItem = left
        verify(Qt.colorEqual(left.itemColor, bar.itemColor))
        bar.itemColor = "orange"
        verify(Qt.colorEqual(left.itemColor, "orange"))
        verify(Qt.colorEqual(left.textItem.color, "orange"))
    }

    function test_buttonWidths() {
        var empty = createTemporaryObject(buttonComponent, testCase)
        compare(empty.width, 0)
        var content = createTemporaryObject(rectComponent, testCase, { width: 20, height: 10 })
        var button = createTemporaryObject(buttonComponent, testCase, { contentItem: content })
        compare(button.width, 20 + 2 * Theme.navigationBar.defaultBarItemPadding)
        button.padding = 0
        compare(button.width, 20)
        var text = createTemporaryObject(textItemComponent, testCase, { text: "Save" })
        compare(text.width, text.textItem.implicitWidth + 2 * text.padding)
    }

    function test_disabledTextItem() {
        var text = createTemporaryObject(textItemComponent, testCase, { text: "Plain" })
        text.enabled = false
        verify(Qt.colorEqual(text.textItem.color, Theme.navigationBar.titleColor))
        verify(!text.mouseArea.visible)
        var fixed = createTemporaryObject(textItemComponent, testCase,
                                          { text: "Fixed", color: "purple" })
        fixed.enabled = false
        verify(Qt.colorEqual(fixed.textItem.color, "purple"))
    }

    function test_buttonClick() {
        var bar = createBar()
        var text = createTemporaryObject(textItemComponent, testCase, { text: "Save" })
        bar.rightBarItem = text
        var spy = createTemporaryObject(spyComponent, testCase,
                                        { target: text, signalName: "clicked" })
        mouseClick(text)
        compare(spy.count, 1)
    }

    Component { id: spyComponent; SignalSpy {} }

    function test_activityIndicatorItem() {
        var item = createTemporaryQmlObject("import Sarvo\nActivityIndicatorBarItem {}", testCase)
        compare(item.showItem, item.showItemAlways)
        compare(item.width, item.iconSize + 2 * item.padding)
        compare(item.activityIndicator.width, 2 * item.iconSize)
        verify(item.animating)
        item.visible = false
        verify(!item.animating)
        verify(item.clip)
    }

    // The row: items shown by their showItem and the room the slot offers.
    Component {
        id: rowComponent

        NavigationBarRow {
            id: row
            property alias first: first
            property alias second: second
            property alias third: third
            showMoreButton: true
            height: 44

            IconButtonBarItem { id: first; title: "First"; width: 100; showItem: showItemIfRoom }
            IconButtonBarItem { id: second; title: "Second"; width: 200; showItem: showItemIfRoom }
            IconButtonBarItem { id: third; title: "Third"; width: 50; showItem: showItemIfRoom }
        }
    }

    function rowIn(availableWidth) {
        var holder = createTemporaryQmlObject(
                    "import QtQuick\nItem { property real availableWidth: "
                    + availableWidth + "; width: 400; height: 44 }", testCase)
        var row = createTemporaryObject(rowComponent, holder)
        tryVerify(function () { return row.hiddenModel !== undefined })
        return row
    }

    function test_rowOrderNumbers() {
        var row = rowIn(1000)
        compare(row.first.orderNr, 0)
        compare(row.second.orderNr, 1)
        compare(row.third.orderNr, 2)
        verify(row.first.parentNavBarRow === row)
        compare(row.itemCount, 3)
        compare(row.objectName, "_NavigationBarRow")
        compare(row.hiddenItems.length, 0)
        tryCompare(row, "width", 350, 10000)
    }

    function test_rowHidesByRoom_data() {
        // Items of 100, 200 and 50; the more button is a third of the icon size plus two
        // paddings wide.
        var button = Theme.navigationBar.defaultIconSize / 3
                + 2 * Theme.navigationBar.defaultBarItemPadding
        return [
            { tag: "all fit", available: 400, hidden: [], width: 350 },
            // The second does not fit, so the button is needed; the narrower third still fits.
            { tag: "second hidden", available: 230, hidden: ["Second"], width: 150 + button },
            // With the button the first no longer fits either.
            { tag: "button pushes out the first", available: 120, hidden: ["First", "Second"],
              width: 50 + button },
        ]
    }

    function test_rowHidesByRoom(data) {
        var row = rowIn(data.available)
        compare(row.hiddenItems.map(function (item) { return item.title }), data.hidden)
        compare(row.hiddenModel.map(function (entry) { return entry.itemRef.title }), data.hidden)
        // The bar's row lays its items out when it is next polished, not as they move.
        tryVerify(function () { return Math.abs(row.width - data.width) < 0.01 }, 10000,
                  "the row is " + data.width + " wide")
        // Items in the bar share one shown parent; hidden ones are held in an invisible one.
        var shownParent = null
        var hiddenParent = null
        for (var i = 0; i < row.allItems.length; ++i) {
            var item = row.allItems[i]
            var hidden = data.hidden.indexOf(item.title) >= 0
            compare(row.hiddenItems.indexOf(item) >= 0, hidden)
            compare(item.parent.opacity, hidden ? 0 : 1, item.title)
            if (hidden) {
                verify(!hiddenParent || item.parent === hiddenParent, item.title)
                hiddenParent = item.parent
            } else {
                verify(!shownParent || item.parent === shownParent, item.title)
                shownParent = item.parent
            }
        }
        verify(!shownParent || !hiddenParent || shownParent !== hiddenParent)
    }

    function test_rowNeverShown() {
        var row = rowIn(1000)
        row.second.showItem = row.second.showItemNever
        tryVerify(function () { return row.hiddenItems.indexOf(row.second) >= 0 })
        tryVerify(function () { return row.hiddenModel.length === 1 })
        compare(row.hiddenModel[0].itemRef, row.second)
        // Back when it may show again, at its place.
        row.second.showItem = row.second.showItemAlways
        tryVerify(function () { return row.hiddenModel.length === 0 })
        compare(row.second.parent, row.first.parent)
    }

    function test_rowInLeftSlotHidesIfRoomItems() {
        var row = rowIn(0)
        compare(row.availableWidth, 0)
        compare(row.hiddenItems.length, 3)
    }
}
