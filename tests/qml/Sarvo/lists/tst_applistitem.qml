import QtQuick
import QtTest
import Sarvo 4.0

// The general list item: default slot items made on demand, items of the user's, sizes,
// muting, selection and the last-in-section test over real models.
TestCase {
    id: testCase
    name: "AppListItem"
    when: windowShown
    visible: true
    width: 360
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    property var selections: []

    Component {
        id: itemComponent
        AppListItem {}
    }

    Component {
        id: freeComponent
        AppListItem {}
    }

    Component {
        id: customRightComponent

        AppListItem {
            text: "With switch"
            rightItem: Rectangle { objectName: "mine"; width: 40; height: 20 }
        }
    }

    Component {
        id: listComponent

        AppListView {
            width: 360
            height: 600
            desktopScrollEnabled: false
            model: JsonListModel {
                keyField: "id"
                source: [
                    { id: 1, day: "Mon", text: "a" }, { id: 2, day: "Mon", text: "b" },
                    { id: 3, day: "Tue", text: "c" }, { id: 4, day: "Wed", text: "d" },
                    { id: 5, day: "Wed", text: "e" }
                ]
            }
            delegate: AppListItem {
                text: model.text
                onSelected: index => testCase.selections.push(index)
            }
        }
    }

    Component {
        id: repeaterComponent

        Column {
            width: 360
            Repeater {
                model: 3
                AppListItem { text: "r" + index }
            }
        }
    }

    function init() {
        Theme.reset(false)
        selections = []
    }

    function create(properties) {
        var item = createTemporaryObject(itemComponent, testCase, properties || {})
        verify(item)
        return item
    }

    function test_onlyTextCreatesOneItem() {
        var item = create({ text: "Only text" })
        verify(item.textItem)
        compare(item.textItem.text, "Only text")
        compare(item.detailTextItem, null)
        compare(item.leftItem, null)
        compare(item.rightItem, null)
        compare(item.disclosureItem, null, "no arrow outside the iOS style")
        compare(item.imageSize, 26)
    }

    function test_imageSizeWithDetail() {
        var item = create({ text: "Main", detailText: "Detail" })
        compare(item.imageSize, 46)
        compare(item.imageRadius, 23)
        verify(item.textItem.parent === item.detailTextItem.parent)
        // The column places its items at the next polish.
        tryVerify(function () { return item.textItem.y < item.detailTextItem.y })
    }

    function test_detailFirstStillBelowText() {
        var item = create({ detailText: "Detail" })
        item.text = "Main"
        tryVerify(function () { return item.textItem.y < item.detailTextItem.y },
                  1000, "the main text stays on top")
    }

    function test_imageCreatedLater() {
        var item = create({ text: "t" })
        compare(item.leftItem, null)
        item.image = Qt.resolvedUrl("../images/data/square.png")
        verify(item.leftItem)
        compare(item.leftItem.width, 26)
        var left = item.leftItem
        item.image = ""
        compare(item.leftItem, left, "kept, with an empty source")
        compare(String(left.source), "")
    }

    function test_disclosureLifecycle() {
        var item = create({ text: "t", showDisclosure: false })
        compare(item.disclosureItem, null)
        item.showDisclosure = true
        verify(item.disclosureItem)
        compare(item.disclosureItem.iconType, IconType.angleright)
        item.showDisclosure = false
        verify(item.disclosureItem.visible, "an arrow once made stays")
    }

    function test_iosDisclosureByDefault() {
        Theme.platform = "ios"
        var item = create({ text: "t" })
        verify(item.disclosureItem)
        compare(item.topPadding, 10)
    }

    function test_userRightItemStays() {
        var item = createTemporaryObject(customRightComponent, testCase)
        compare(item.rightItem.objectName, "mine")
        item.rightText = "5 h"
        compare(item.rightItem.objectName, "mine", "no default right text made")
    }

    function test_slotSwapReleasesPrevious() {
        var item = create({ rightText: "old" })
        var previous = item.rightItem
        verify(previous)
        var mine = createTemporaryObject(rectComponent, testCase)
        item.rightItem = mine
        compare(previous.parent, null, "the default text left the slot")
        verify(mine.parent !== testCase, "moved into the slot")
        compare(mine.parent, item.rightItem.parent)
    }

    function test_rightTextWidth() {
        var item = create({ text: "t", rightText: "a rather long right text" })
        var full = item.rightItem.implicitWidth
        compare(item.rightItem.width, full)
        item.rightTextMaxWidth = 40
        compare(item.rightItem.width, 40)
        compare(item.rightItem.elide, Text.ElideRight)
    }

    Component {
        id: rectComponent
        Rectangle { width: 30; height: 10 }
    }

    function test_widthWithoutParent() {
        var item = itemComponent.createObject(null, { text: "x" })
        compare(item.width, 300)
        item.destroy()
    }

    function test_heightFromContent() {
        var item = create({ text: "t" })
        tryCompare(item, "height", Math.max(48, item.textItem.height + 24))
        item.topPadding = 40
        tryCompare(item, "height", item.textItem.height + 52)
    }

    function test_mutedItem() {
        var item = create({ text: "Muted", rightText: "r", muted: true })
        verify(!item.enabled)
        compare(item.textItem.parent.parent.opacity, 0.38)
        mouseClick(item, 50, item.height / 2)
        compare(selections, [])
    }

    function test_selectionInList() {
        var list = createTemporaryObject(listComponent, testCase)
        waitForRendering(list)
        mouseClick(list.itemAtIndex(2), 50, 20)
        compare(selections, [2])
    }

    function test_lastInSection() {
        var list = createTemporaryObject(listComponent, testCase)
        waitForRendering(list)
        var last = [false, false, false, false, true]
        for (var i = 0; i < 5; ++i)
            compare(list.itemAtIndex(i).lastInSection, last[i], "row " + i)
        list.section.property = "day"
        last = [false, true, true, false, true]
        for (i = 0; i < 5; ++i)
            compare(list.itemAtIndex(i).lastInSection, last[i], "row " + i + " with sections")
    }

    function test_iosDividerInset() {
        Theme.platform = "ios"
        var list = createTemporaryObject(listComponent, testCase)
        waitForRendering(list)
        list.section.property = "day"
        compare(list.itemAtIndex(0).dividerLeftSpacing, 15)
        compare(list.itemAtIndex(1).dividerLeftSpacing, 0, "last of its section: full width")
    }

    function test_repeaterItemsAreNotLast() {
        var column = createTemporaryObject(repeaterComponent, testCase)
        for (var i = 0; i < 3; ++i)
            compare(column.children[i].lastInSection, false)
    }
}
