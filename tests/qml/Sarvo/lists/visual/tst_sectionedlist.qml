import QtQuick
import QtTest
import Sarvo 4.0

// A list with section headers and rows as a window system really draws it (Xvfb); the
// screenshot is kept in $SARVO_TEST_ARTEFACTS.
TestCase {
    id: testCase
    name: "SectionedListDrawn"
    when: windowShown
    visible: true
    width: 360
    height: 480

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    Rectangle {
        id: canvas

        width: 360
        height: 480
        color: "white"

        AppListView {
            id: list

            anchors.fill: parent
            desktopScrollEnabled: false
            scrollIndicatorVisible: false
            section.property: "workday"
            section.delegate: SimpleSection {
                style.backgroundColor: "#dde7f5"
            }
            model: JsonListModel {
                keyField: "id"
                source: [
                    { id: 1, workday: "Monday", text: "PROJ-1 Login page", detail: "2h" },
                    { id: 2, workday: "Monday", text: "PROJ-7 Review", detail: "30m" },
                    { id: 3, workday: "Tuesday", text: "PROJ-9 Release", detail: "1h 15m" }
                ]
            }
            delegate: SimpleRow {
                text: model.text
                detailText: model.detail
                badgeValue: index === 0 ? "3" : ""
            }
        }
    }

    function grab() {
        var image = grabImage(canvas)
        var dir = system.env.SARVO_TEST_ARTEFACTS
        if (dir)
            image.save(dir + "/sectioned-list.png")
        return image
    }

    function headerItems() {
        var found = []
        var items = list.contentItem.children
        for (var i = 0; i < items.length; ++i) {
            if (items[i].textItem && items[i].style && items[i].style.totalHeight !== undefined)
                found.push(items[i])
        }
        found.sort(function (a, b) { return a.y - b.y })
        return found
    }

    function darkPixelsIn(image, item, x0, y0, w, h) {
        var count = 0
        for (var x = x0; x < x0 + w; ++x) {
            for (var y = y0; y < y0 + h; ++y) {
                var p = item.mapToItem(canvas, x, y)
                if (image.red(p.x, p.y) < 128)
                    ++count
            }
        }
        return count
    }

    function test_drawn() {
        waitForRendering(list)
        wait(100)
        var image = grab()
        var headers = headerItems()
        compare(headers.length, 2)
        compare(headers[0].height, 37)

        // The header background in its own colour, left of the text.
        var point = headers[0].mapToItem(canvas, 5, 5)
        compare(image.red(point.x, point.y), 0xdd)
        compare(image.green(point.x, point.y), 0xe7)
        compare(image.blue(point.x, point.y), 0xf5)

        // The header's text is drawn in the tint colour (blue dominant).
        var text = headers[0].textItem
        var blueish = 0
        for (var x = 0; x < text.contentWidth; ++x) {
            for (var y = 0; y < text.height; ++y) {
                var p = text.mapToItem(canvas, x, y)
                if (image.blue(p.x, p.y) > image.red(p.x, p.y) + 60)
                    ++blueish
            }
        }
        verify(blueish > 20, "header text drawn: " + blueish)

        // Rows: white background, black main text, a divider at the bottom.
        var row = list.itemAtIndex(0)
        var rowPoint = row.mapToItem(canvas, row.width / 2, 3)
        compare(image.red(rowPoint.x, rowPoint.y), 255)
        var label = row.textItem
        verify(darkPixelsIn(image, label, 0, 0, label.contentWidth, label.height) > 30,
               "row text drawn")
        var dividerPoint = row.mapToItem(canvas, row.width / 2, row.height - 1)
        verify(image.red(dividerPoint.x, dividerPoint.y) < 230, "divider drawn")

        // The second section begins below the first section's rows.
        verify(headers[1].y > list.itemAtIndex(1).y)
        compare(headers[1].textItem.text, "Tuesday")

        // The badge: a tint-coloured pill on the right.
        var badgeFound = false
        for (var bx = row.width - 60; bx < row.width; ++bx) {
            var bp = row.mapToItem(canvas, bx, row.height / 2)
            if (image.blue(bp.x, bp.y) > 150 && image.red(bp.x, bp.y) < 80)
                badgeFound = true
        }
        verify(badgeFound, "badge drawn")
    }
}
