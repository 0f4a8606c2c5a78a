import QtQuick
import QtQuick.Controls
import QtTest
import Sarvo 4.0

// AppTabBar and AppTabButton: registration of the tabs, selection by input, the link with a
// content container, the segments of the segmented control, the dividers by position, the
// Android marker, translucency, and what each tab shows.
TestCase {
    id: testCase
    name: "AppTabBar"
    width: 600
    height: 400
    when: windowShown
    visible: true

    function dp(value) { return value }
    function sp(value) { return value }
    function px(value) { return value }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value }
    }

    Component {
        id: barComponent
        Item {
            property alias bar: bar
            property alias pages: pages
            width: 600
            height: 400
            AppTabBar {
                id: bar
                y: 100
                contentContainer: pages
                AppTabButton { text: "Cloud"; tabIcon: IconType.cloud }
                AppTabButton { text: "Server"; tabIcon: IconType.server }
                AppTabButton { text: "Offline" }
            }
            // Any item with a current index can be linked.
            Item {
                id: pages
                property int currentIndex: 0
            }
        }
    }

    Component {
        id: singleComponent
        Item {
            property alias bar: bar
            width: 600
            height: 400
            AppTabBar {
                id: bar
                AppTabButton { text: "Only" }
            }
        }
    }

    Component {
        id: buttonComponent
        AppTabButton {}
    }

    Component {
        id: customIcon
        Rectangle {
            property bool seenTabControl: parent.tabControl
            property Item seenButton: parent.tabButton
            width: 5
            height: 5
            color: parent.selected ? "green" : parent.itemPressed ? "yellow" : "red"
        }
    }

    SignalSpy { id: clickedSpy; signalName: "clicked" }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
    }

    function init() {
        Theme.reset(false)
        clickedSpy.clear()
    }

    function createBar(platform) {
        if (platform)
            Theme.platform = platform
        var holder = createTemporaryObject(barComponent, testCase)
        waitForRendering(holder)
        return holder
    }

    function parts(button) {
        var c = button.contentItem.children
        return {
            segment: c[0].children[0],
            separator: c[1],
            column: c[2],
            columnIcon: c[2].children[0],
            columnTitle: c[2].children[1],
            row: c[3],
            rowIcon: c[3].children[0],
            rowTitle: c[3].children[1],
            ripple: c[4]
        }
    }

    function colorIs(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " != " + expected)
    }

    function test_registration() {
        var bar = createBar().bar
        compare(bar.objectName, "_AppTabBar")
        compare(bar.count, 3)
        for (var i = 0; i < 3; ++i) {
            compare(bar.itemAt(i).index, i)
            compare(bar.itemAt(i).control, bar)
        }
        compare(bar.itemAt(0).selected, true)
        compare(bar.itemAt(1).selected, false)
        // Later buttons are numbered, and removal renumbers the rest.
        var extra = buttonComponent.createObject(bar, { text: "Later" })
        bar.insertItem(1, extra)
        compare(bar.count, 4)
        compare(extra.index, 1)
        compare(bar.itemAt(3).index, 3)
        bar.removeItem(bar.itemAt(0))
        compare(extra.index, 0)
        compare(bar.itemAt(2).text, "Offline")
        compare(bar.itemAt(2).index, 2)
    }

    function test_equalShares() {
        var bar = createBar().bar
        compare(bar.width, 600)
        compare(bar.height, Theme.tabBar.height)
        // The bar keeps its own spacing between the buttons.
        for (var i = 0; i < 3; ++i) {
            compare(bar.itemAt(i).width, (600 - 2 * bar.spacing) / 3)
            compare(bar.itemAt(i).implicitWidth, 200)
        }
    }

    function test_clickSelects_data() {
        return [
            { tag: "desktop", platform: "linux" },
            { tag: "android", platform: "android" },
            { tag: "ios", platform: "ios" },
            { tag: "windows", platform: "windows" },
        ]
    }

    function test_clickSelects(data) {
        var holder = createBar(data.platform)
        var bar = holder.bar
        clickedSpy.target = bar.itemAt(2)
        mouseClick(bar.itemAt(2))
        compare(bar.currentIndex, 2)
        compare(clickedSpy.count, 1)
        verify(bar.itemAt(2).selected)
        verify(!bar.itemAt(0).selected)
        compare(holder.pages.currentIndex, 2)
    }

    function test_pressSelectsOnWindows() {
        var bar = createBar("windows").bar
        mousePress(bar.itemAt(1))
        compare(bar.currentIndex, 1)
        mouseRelease(bar.itemAt(1))
    }

    function test_pressDoesNotSelectElsewhere() {
        var bar = createBar("linux").bar
        mousePress(bar.itemAt(1))
        compare(bar.currentIndex, 0)
        mouseRelease(bar.itemAt(1))
        compare(bar.currentIndex, 1)
    }

    function test_linkedContainer() {
        var holder = createBar()
        holder.pages.currentIndex = 1
        compare(holder.bar.currentIndex, 1)
        holder.bar.currentIndex = 2
        compare(holder.pages.currentIndex, 2)
        // Without a container nothing is linked.
        holder.bar.contentContainer = null
        holder.bar.currentIndex = 0
        compare(holder.pages.currentIndex, 2)
    }

    function test_segments_data() {
        return [
            { tag: "first", index: 0, x: 15, width: 200, radius: 7, separator: true,
              offset: 7.5 },
            { tag: "middle", index: 1, x: -5, width: 210, radius: 0, separator: true,
              offset: 0 },
            { tag: "last", index: 2, x: -15, width: 200, radius: 7, separator: false,
              offset: -7.5 },
        ]
    }

    function test_segments(data) {
        var bar = createBar("linux").bar
        var button = bar.itemAt(data.index)
        var p = parts(button)
        verify(p.segment.parent.visible)
        verify(p.segment.parent.clip)
        var w = button.width
        compare(p.segment.x, data.x === -5 ? -5 : data.x)
        compare(p.segment.width, data.width - 200 + w)
        compare(p.segment.radius, data.radius)
        compare(p.segment.height, 44 - 15)
        compare(p.separator.visible, data.separator)
        compare(p.separator.x, w)
        compare(p.row.anchors.horizontalCenterOffset, data.offset)
        verify(!p.column.visible)
        colorIs(p.segment.color, data.index === 0 ? Theme.tintColor : "transparent", "fill")
    }

    function test_singleTabFollowsFirstRule() {
        Theme.platform = "ios"
        var bar = createTemporaryObject(singleComponent, testCase).bar
        var p = parts(bar.itemAt(0))
        compare(p.segment.x, 15)
        compare(p.segment.radius, 7)
        compare(p.separator.visible, false)
    }

    function test_pressedSegmentTint() {
        var bar = createBar("linux").bar
        var p = parts(bar.itemAt(1))
        mousePress(bar.itemAt(1))
        tryVerify(function () {
            return Math.abs(p.segment.color.a - 0.1) < 0.01
        })
        mouseRelease(bar.itemAt(1))
        tryVerify(function () { return Qt.colorEqual(p.segment.color, Theme.tintColor) })
    }

    function test_dividers_data() {
        return [
            { tag: "top", y: 0, top: false, bottom: true, platform: "linux" },
            { tag: "middle", y: 100, top: true, bottom: true, platform: "linux" },
            { tag: "bottom", y: 356, top: true, bottom: false, platform: "ios" },
            { tag: "android", y: 100, top: false, bottom: false, platform: "android" },
        ]
    }

    function test_dividers(data) {
        var bar = createBar(data.platform).bar
        bar.y = data.y
        var background = bar.background
        compare(background.children[2].visible, data.top, "top divider")
        compare(background.children[1].visible, data.bottom, "bottom divider")
        compare(background.children[1].height, 1)
        compare(background.children[1].y, bar.height - 1)
    }

    function test_androidMarker() {
        var bar = createBar("android").bar
        var marker = bar.background.children[0]
        verify(marker.visible)
        compare(marker.width, 200)
        compare(marker.height, 4)
        compare(marker.y, 48 - 4)
        bar.currentIndex = 2
        tryCompare(marker, "x", 400)
        bar.currentIndex = -1
        compare(marker.visible, false)
        // Flat tabs: no segments, the column instead of the row.
        var p = parts(bar.itemAt(0))
        verify(!p.segment.parent.visible)
        verify(!p.separator.visible)
        verify(p.column.visible)
        verify(!p.row.visible)
    }

    function test_translucency() {
        var bar = createBar("android").bar
        bar.translucency = 0.5
        var background = bar.background
        compare(background.color.a, 0.5)
        colorIs(Qt.rgba(background.color.r, background.color.g, background.color.b, 1),
                Theme.tabBar.backgroundColor, "bar colour")
        var shadow = background.children[3]
        verify(shadow.visible)
        compare(shadow.height, 5)
        compare(shadow.y, bar.height)
        compare(shadow.opacity, 0.5)
        Theme.platform = "linux"
        verify(!shadow.visible)
    }

    function test_iconAndTitleVisibility() {
        var bar = createBar("linux").bar
        var withIcon = parts(bar.itemAt(0))
        var withoutIcon = parts(bar.itemAt(2))
        verify(withIcon.rowIcon.visible)
        verify(!withoutIcon.rowIcon.visible)
        bar.showIcon = false
        verify(!withIcon.rowIcon.visible)
        bar.itemAt(1).text = ""
        verify(!parts(bar.itemAt(1)).rowTitle.visible)
    }

    function test_titleColours() {
        var bar = createBar("linux").bar
        colorIs(parts(bar.itemAt(0)).rowTitle.color, Theme.tabBar.subTabTitleColor, "selected")
        colorIs(parts(bar.itemAt(1)).rowTitle.color, Theme.tabBar.subTabTitleOffColor, "off")
        var icon = parts(bar.itemAt(0)).rowIcon.children[0].children[0]
        compare(icon.iconType, IconType.cloud)
        colorIs(icon.color, Theme.tabBar.subTabTitleColor, "selected icon")
        compare(icon.size, Theme.tabBar.iconSize)
    }

    function test_longTitleElided() {
        var bar = createBar("android").bar
        var title = parts(bar.itemAt(0)).columnTitle
        bar.itemAt(0).text = "A very long title that cannot possibly fit in one third of the bar "
                + "even on two lines of text in the Android style"
        compare(title.maximumLineCount, 2)
        compare(title.width, bar.itemAt(0).width)
        verify(title.truncated)
        compare(title.lineCount, 2)
        compare(title.font.capitalization, Font.AllUppercase)
    }

    function test_customIconComponent() {
        Theme.platform = "linux"
        var holder = createTemporaryObject(barComponent, testCase)
        var bar = holder.bar
        var button = buttonComponent.createObject(bar, { text: "Custom", tabIcon: "x",
                                                         iconComponent: customIcon })
        bar.addItem(button)
        var icon = parts(button).rowIcon.children[0].children[0]
        compare(icon.seenTabControl, true)
        compare(icon.seenButton, button)
        colorIs(icon.color, "red", "off")
        bar.currentIndex = 3
        colorIs(icon.color, "green", "selected")
    }
}
