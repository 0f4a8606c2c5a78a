import QtQuick
import QtTest
import Sarvo 4.0

// Section headers as a list view creates them: value, height, styles and clicks.
TestCase {
    id: testCase
    name: "SimpleSection"
    when: windowShown
    visible: true
    width: 360
    height: 600

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    property var clicked: []

    Component {
        id: listComponent

        AppListView {
            width: 360
            height: 600
            desktopScrollEnabled: false
            section.property: "workday"
            section.delegate: SimpleSection {
                title: section === "Monday" ? section + ", 2h" : section
                onSelected: value => testCase.clicked.push(value)
            }
            model: JsonListModel {
                keyField: "id"
                source: [
                    { id: 1, workday: "Monday", text: "a" },
                    { id: 2, workday: "Monday", text: "b" },
                    { id: 3, workday: "", text: "c" },
                    { id: 4, workday: "Tuesday", text: "d" }
                ]
            }
            delegate: SimpleRow { text: model.text }
        }
    }

    Component {
        id: headerComponent
        SimpleSection {}
    }

    function init() {
        Theme.reset(false)
        clicked = []
    }

    function headers(list) {
        var found = []
        var items = list.contentItem.children
        for (var i = 0; i < items.length; ++i) {
            if (items[i].textItem && items[i].style && items[i].style.totalHeight !== undefined
                    && items[i].visible)
                found.push(items[i])
        }
        found.sort(function (a, b) { return a.y - b.y })
        return found
    }

    function test_headersInList() {
        var list = createTemporaryObject(listComponent, testCase)
        waitForRendering(list)
        var found = headers(list)
        compare(found.length, 3)
        compare(found[0].textItem.text, "Monday, 2h")
        compare(found[1].textItem.text, "")
        verify(!found[1].textItem.visible)
        compare(found[1].height, 37, "an empty section keeps its full height")
        compare(found[2].textItem.text, "Tuesday")
        // A header sits right above the first row of its section.
        compare(found[2].y + found[2].height, list.itemAtIndex(3).y)
    }

    function test_notClickableByDefault() {
        var list = createTemporaryObject(listComponent, testCase)
        waitForRendering(list)
        var header = headers(list)[0]
        verify(!header.enabled)
        mouseClick(header, 20, 10)
        compare(clicked, [])
    }

    function test_clickReportsSectionValue() {
        Theme.listSection.enabled = true
        var list = createTemporaryObject(listComponent, testCase)
        waitForRendering(list)
        var header = headers(list)[0]
        verify(header.enabled)
        var highlight = header.children[1].children[0]
        mousePress(header, 20, 10)
        tryCompare(highlight, "opacity", 1)
        mouseRelease(header, 20, 10)
        compare(clicked, ["Monday"], "the bare section value, not the title")
        tryCompare(highlight, "visible", false)
    }

    function test_styles_data() {
        return [
            { tag: "desktop", platform: "linux", compact: false, height: 37, size: 13,
              bold: true, caps: Font.MixedCase, color: "tint", divider: false,
              valign: Text.AlignBottom, bottom: 2 },
            { tag: "ios", platform: "ios", compact: false, height: 56, size: 13, bold: false,
              caps: Font.AllUppercase, color: "secondary", divider: true,
              valign: Text.AlignBottom, bottom: 6 },
            { tag: "ios compact", platform: "ios", compact: true, height: 28, size: 15,
              bold: true, caps: Font.MixedCase, color: "text", divider: false,
              valign: Text.AlignVCenter, bottom: 0 },
            { tag: "android compact", platform: "android", compact: true, height: 37, size: 13,
              bold: false, caps: Font.MixedCase, color: "secondary", divider: false,
              valign: Text.AlignVCenter, bottom: 0 }
        ]
    }

    function test_styles(data) {
        Theme.platform = data.platform
        var header = createTemporaryObject(headerComponent, testCase,
                                           { title: "Section" })
        header.style.compactStyle = data.compact
        compare(header.height, data.height)
        compare(header.textItem.font.pixelSize, data.size)
        compare(header.textItem.font.bold, data.bold)
        compare(header.textItem.font.capitalization, data.caps)
        compare(header.textItem.verticalAlignment, data.valign)
        compare(header.textItem.anchors.bottomMargin, data.bottom)
        var colors = { tint: Theme.tintColor, secondary: Theme.secondaryTextColor,
                       text: Theme.textColor }
        verify(Qt.colorEqual(header.textItem.color, colors[data.color]))
        var divider = header.children[3]
        compare(divider.visible, data.divider)
    }

    function test_backgroundReachesBelow() {
        var header = createTemporaryObject(headerComponent, testCase, { title: "x" })
        var background = header.children[1]
        compare(background.height, header.height + 1)
        header.style.dividerHeight = 2
        compare(background.height, header.height + 2)
    }

    function test_hiddenHeaderHeight() {
        var header = createTemporaryObject(headerComponent, testCase, { title: "x" })
        header.visible = false
        compare(header.height, 0)
        testCase.visible = false
        compare(header.height, 37)
        testCase.visible = true
        compare(header.height, 0)
    }

    function test_appSettingsStyle() {
        // The application's look: white, 62 high, regular secondary text, mixed case.
        Theme.listSection.backgroundColor = "white"
        Theme.listSection.totalHeight = 62
        Theme.listSection.showDividers = false
        Theme.listSection.fontBold = false
        Theme.listSection.textColor = Theme.secondaryTextColor
        var header = createTemporaryObject(headerComponent, testCase, { title: "Today" })
        compare(header.height, 62)
        compare(header.textItem.x, 15)
        compare(header.textItem.font.pixelSize, 13)
        compare(header.textItem.font.bold, false)
        compare(header.textItem.y + header.textItem.height, 62 - 2)
    }

    Component {
        id: requiredSectionListComponent

        AppListView {
            width: 360
            height: 600
            desktopScrollEnabled: false
            section.property: "workday"
            section.delegate: SimpleSection {
                required property string section

                title: section + ", 1h"
                enabled: true
                onSelected: value => testCase.clicked.push(value)
            }
            model: JsonListModel {
                keyField: "id"
                source: [{ id: 1, workday: "Friday" }]
            }
            delegate: SimpleRow { text: "row" }
        }
    }

    function test_requiredSectionProperty() {
        var list = createTemporaryObject(requiredSectionListComponent, testCase)
        waitForRendering(list)
        var header = headers(list)[0]
        compare(header.textItem.text, "Friday, 1h")
        mouseClick(header, 20, 10)
        compare(clicked, ["Friday"])
    }

    // The settings list's form: an array of entries whose section is a field, with the
    // model declared before the section property.
    Component {
        id: arraySectionsComponent

        AppListView {
            width: 360
            height: 600
            desktopScrollEnabled: false
            model: prepareArraySections([
                { text: "Profile", cat: "Account" },
                { text: "Hidden", cat: "Account", visible: false },
                { text: "Clear cache", cat: "Data" },
                { text: "Log out", cat: "Data" }
            ])
            section.property: "cat"
            section.delegate: SimpleSection {}
            delegate: SimpleRow {}
        }
    }

    function test_arraySections() {
        var list = createTemporaryObject(arraySectionsComponent, testCase)
        waitForRendering(list)
        var found = headers(list)
        compare(found.length, 2)
        compare(found[0].textItem.text, "Account")
        compare(found[1].textItem.text, "Data")
        compare(list.itemAtIndex(0).text, "Profile")
        compare(list.itemAtIndex(1).height, 0, "a hidden entry collapses")
        compare(list.itemAtIndex(2).text, "Clear cache")
    }
}
