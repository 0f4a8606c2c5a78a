import QtQuick
import QtTest
import Sarvo 4.0

// SearchBar: looks per style, the placeholder overlay of the iOS look, clearing, focus and
// the signals it re-emits, and the pull-down reveal driven by real drags on a ListView.
TestCase {
    id: testCase
    name: "SearchBar"
    width: 400
    height: 600
    when: windowShown
    visible: true

    function dp(value) { return value * 1.5 }
    function sp(value) { return value * 2 }
    function px(value) { return value / 2 }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * 1.5 }
    }

    Component {
        id: barComponent
        Item {
            property alias bar: bar
            width: 400
            height: 200
            SearchBar { id: bar }
            Rectangle {
                // Somewhere to click that is not the bar.
                y: 150
                width: 400
                height: 50
            }
        }
    }

    Component {
        id: listSceneComponent
        Item {
            property alias bar: bar
            property alias list: list
            width: 400
            height: 600

            SearchBar {
                id: bar
                target: list
                pullEnabled: true
            }

            ListView {
                id: list
                width: parent.width
                height: parent.height - y
                model: 60
                delegate: Rectangle {
                    width: ListView.view.width
                    height: 40
                    color: index % 2 ? "#eeeeee" : "#dddddd"
                }
            }
        }
    }

    SignalSpy { id: acceptedSpy; signalName: "accepted" }
    SignalSpy { id: finishedSpy; signalName: "editingFinished" }

    function initTestCase() {
        Theme.app = fakeApp
        fakeApp.initTheme()
        tryCompare(Theme.iconFont, "status", FontLoader.Ready)
    }

    function init() {
        Theme.reset(false)
        acceptedSpy.clear()
        finishedSpy.clear()
    }

    function createBar(properties) {
        var scene = createTemporaryObject(barComponent, testCase)
        var bar = scene.bar
        for (var key in properties || {})
            bar[key] = properties[key]
        acceptedSpy.target = bar
        finishedSpy.target = bar
        return bar
    }

    function parts(bar) {
        var inputBox = bar.children[2]
        return {
            background: bar.children[1],
            divider: bar.children[1].children[0],
            inputBox: inputBox,
            row: inputBox.children[0],
            icon: inputBox.children[0].children[0],
            clear: inputBox.children[0].children[2],
            overlay: inputBox.children[1],
            overlayText: inputBox.children[1].children[1],
        }
    }

    function test_looks_data() {
        return [
            { tag: "ios", platform: "ios", alternate: false, bar: "secondaryBackgroundColor",
              input: "#e2e3e5", icon: false, left: 0, right: 0, glyph: IconType.timescircle,
              fieldPlaceholder: "" },
            { tag: "ios alternate", platform: "ios", alternate: true, bar: "#c9c9ce",
              input: "backgroundColor", icon: true, left: 10.5, right: -7.5,
              glyph: IconType.timescircle, fieldPlaceholder: "Search" },
            { tag: "android", platform: "android", alternate: false, bar: "backgroundColor",
              input: "backgroundColor", icon: true, left: 10.5, right: -7.5, glyph: "clear",
              fieldPlaceholder: "Search" },
            { tag: "desktop", platform: "linux", alternate: false, bar: "backgroundColor",
              input: "backgroundColor", icon: true, left: 10.5, right: -7.5,
              glyph: IconType.times, fieldPlaceholder: "Search" },
        ]
    }

    function colorOf(name) {
        return name.charAt(0) === "#" ? Qt.color(name) : Theme[name]
    }

    function test_looks(data) {
        Theme.platform = data.platform
        var bar = createBar({ iosAlternateStyle: data.alternate })
        var p = parts(bar)
        compare(bar.barBackgroundColor, colorOf(data.bar))
        compare(p.background.color, colorOf(data.bar))
        compare(bar.inputBackgroundColor, colorOf(data.input))
        compare(p.inputBox.color, colorOf(data.input))
        compare(p.icon.visible, data.icon)
        compare(bar.iconLeftPadding, data.left)
        compare(bar.iconRightPadding, data.right)
        compare(p.clear.iconType, data.glyph)
        compare(bar.textField.placeholderText, data.fieldPlaceholder)
        var padding = dp(Theme.navigationBar.defaultBarItemPadding)
        compare(p.inputBox.width, 400 - 2 * padding)
        compare(p.row.width, data.platform === "ios" ? 400 - 4 * padding : 400 - 2 * padding)
        compare(p.inputBox.radius, 10.5)
        var fieldHeight = bar.textField.implicitHeight * (data.icon ? 1 : 0.8)
        compare(bar.textField.height, fieldHeight)
        compare(bar.height, fieldHeight + padding)
        compare(p.background.height, bar.height + 3)
        compare(p.background.y, -3)
        verify(bar.clip)
        verify(!bar.textField.showClearButton)
        compare(bar.textField.inputMethodHints, Qt.ImhNoPredictiveText)
        compare(bar.textField.background.children[0].visible, false)
        // The field takes what the icon and the paddings leave.
        var iconPart = data.icon ? bar.iconSpacing + p.icon.width : 0
        fuzzyCompare(bar.textField.width, p.row.width - data.left - data.right - iconPart, 1e-9)
    }

    function test_alternateIosOnColouredBackground() {
        Theme.platform = "ios"
        Theme.colors.backgroundColor = "#fafafa"
        var bar = createBar({ iosAlternateStyle: true })
        compare(bar.barBackgroundColor, Theme.secondaryBackgroundColor)
    }

    function test_iosOverlay() {
        Theme.platform = "ios"
        var bar = createBar()
        var p = parts(bar)
        verify(p.overlay.visible)
        compare(p.overlayText.text, "Search")
        compare(p.overlayText.font.pixelSize, 21)
        compare(p.overlayText.color, Theme.placeholderTextColor)
        fuzzyCompare(p.overlay.x + p.overlay.width / 2, p.inputBox.width / 2, 0.5)
        bar.textField.forceActiveFocus()
        verify(!p.overlay.visible)
        bar.textField.focus = false
        verify(p.overlay.visible)
        bar.text = "abc"
        verify(!p.overlay.visible)
        compare(bar.textField.placeholderText, "")
    }

    function test_iconColourFollowsFocus() {
        var bar = createBar()
        compare(bar.iconColor, Theme.placeholderTextColor)
        bar.textField.forceActiveFocus()
        compare(bar.iconColor, Theme.tintColor)
        compare(parts(bar).icon.color, Theme.tintColor)
    }

    function test_clearButton() {
        var bar = createBar()
        var p = parts(bar)
        var texts = []
        bar.textChanged.connect(function () { texts.push(bar.text) })
        verify(!p.clear.visible)
        bar.textField.forceActiveFocus()
        verify(!p.clear.visible, "hidden while empty")
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        verify(p.clear.visible)
        compare(p.clear.width, bar.clearButtonSize)
        compare(p.clear.size, bar.clearButtonSize)
        var narrower = bar.textField.width
        mouseClick(p.clear)
        compare(bar.text, "")
        compare(texts, ["a", "ab", ""])
        verify(!p.clear.visible)
        verify(bar.textField.width > narrower)
        bar.showClearButton = false
        keyClick(Qt.Key_C)
        verify(!p.clear.visible)
    }

    function test_clickBesideTheFieldTogglesFocus() {
        var bar = createBar()
        verify(!bar.textField.activeFocus)
        mouseClick(bar, 2, bar.height / 2)
        verify(bar.textField.activeFocus)
        mouseClick(bar, 2, bar.height / 2)
        verify(!bar.textField.activeFocus)
    }

    function test_returnAccepts_data() {
        return [ { tag: "return", key: Qt.Key_Return }, { tag: "enter", key: Qt.Key_Enter } ]
    }

    function test_returnAccepts(data) {
        var bar = createBar()
        bar.textField.forceActiveFocus()
        keyClick(Qt.Key_J)
        keyClick(Qt.Key_Q)
        keyClick(data.key)
        compare(acceptedSpy.count, 1)
        compare(acceptedSpy.signalArguments[0][0], "jq")
        verify(finishedSpy.count >= 1)
        compare(finishedSpy.signalArguments[0][0], "jq")
        verify(!bar.textField.activeFocus)
    }

    function test_focusLossFinishesEditing() {
        var bar = createBar()
        bar.textField.forceActiveFocus()
        keyClick(Qt.Key_X)
        bar.textField.focus = false
        compare(finishedSpy.count, 1)
        compare(finishedSpy.signalArguments[0][0], "x")
        compare(acceptedSpy.count, 0)
    }

    function test_hiddenBarDropsFocus() {
        var bar = createBar()
        bar.textField.forceActiveFocus()
        bar.opacity = 0
        verify(!bar.visible)
        verify(!bar.textField.focus)
        bar.opacity = 1
        bar.textField.forceActiveFocus()
        bar.parent.visible = false
        verify(!bar.textField.focus)
    }

    function test_divider() {
        var bar = createBar()
        var p = parts(bar)
        verify(!p.divider.visible)
        bar.showDivider = true
        verify(p.divider.visible)
        compare(p.divider.height, 0.5)
        compare(p.divider.color, Theme.colors.dividerColor)
        compare(p.divider.y + p.divider.height, p.background.height)
    }

    // --- the pull-down reveal ---

    function createListScene(properties) {
        var scene = createTemporaryObject(listSceneComponent, testCase)
        for (var key in properties || {})
            scene.bar[key] = properties[key]
        return scene
    }

    // Drags with the finger in the scene's coordinates, which the moving list does not shift,
    // in small steps until `until` holds or the distance is covered; returns without release.
    function drag(scene, distance, until) {
        var x = 200
        var y = 300
        mousePress(scene, x, y)
        var step = distance > 0 ? 4 : -4
        for (var moved = 0; Math.abs(moved) < Math.abs(distance); moved += step) {
            mouseMove(scene, x, y + moved + step)
            wait(10)
            if (until && until())
                break
        }
        return { x: x, y: y + moved + step }
    }

    function release(scene, at) {
        // A pause before the release keeps it from turning into a flick.
        wait(100)
        mouseRelease(scene, at.x, at.y)
    }

    function test_showAndHide() {
        var scene = createListScene({ pullEnabled: false })
        var bar = scene.bar
        bar.show()
        compare(bar._dragStart, bar.height)
        tryCompare(scene.list, "y", bar.height)
        compare(bar.opacity, 1)
        bar.textField.forceActiveFocus()
        bar.hide()
        compare(bar._dragStart, 0)
        tryCompare(scene.list, "y", 0)
        tryCompare(bar, "opacity", 0)
        verify(!bar.visible)
        verify(!bar.textField.focus)
        bar.show()
        compare(bar.opacity, 1)
        tryCompare(scene.list, "y", bar.height)
    }

    function test_partialPullSnapsBack() {
        var scene = createListScene()
        var bar = scene.bar
        var list = scene.list
        var at = drag(scene, 300, function () { return list.y >= bar.height / 3 })
        verify(list.y > 0)
        verify(list.y < bar.height)
        release(scene, at)
        tryCompare(list, "y", 0)
        tryCompare(bar, "opacity", 0)
        verify(!bar.visible)
    }

    function test_partialPullWithKeepVisible() {
        var scene = createListScene({ keepVisible: true })
        var bar = scene.bar
        var list = scene.list
        var at = drag(scene, 300, function () { return list.y >= bar.height / 3 })
        verify(list.y < bar.height)
        release(scene, at)
        tryCompare(list, "y", bar.height)
        compare(bar.opacity, 1)
    }

    function test_longPullStopsAtTheBarHeight() {
        var scene = createListScene()
        var bar = scene.bar
        var list = scene.list
        var at = drag(scene, 400)
        compare(list.y, bar.height)
        release(scene, at)
        tryVerify(function () { return !list.moving && !list.flicking })
        compare(list.y, bar.height)
        compare(bar.opacity, 1)
        compare(bar._dragStart, bar.height)
    }

    function test_scrollingHidesAShownBar_data() {
        return [ { tag: "hides", keepVisible: false }, { tag: "kept", keepVisible: true } ]
    }

    function test_scrollingHidesAShownBar(data) {
        var scene = createListScene({ keepVisible: data.keepVisible })
        var bar = scene.bar
        var list = scene.list
        bar.show()
        tryCompare(list, "y", bar.height)
        var at = drag(scene, -120)
        release(scene, at)
        if (data.keepVisible) {
            tryVerify(function () { return !list.moving })
            compare(list.y, bar.height)
            compare(bar.opacity, 1)
        } else {
            tryCompare(list, "y", 0)
            tryCompare(bar, "opacity", 0)
        }
    }

    function test_dragBelowTheBeginningNeverMovesTheList() {
        var scene = createListScene()
        var bar = scene.bar
        var list = scene.list
        bar.hide()
        tryCompare(bar, "opacity", 0)
        list.contentY = 400
        var at = drag(scene, 200)
        compare(list.y, 0)
        release(scene, at)
        tryVerify(function () { return !list.moving })
        compare(list.y, 0)
    }

    function test_pullDisabled() {
        var scene = createListScene({ pullEnabled: false })
        var list = scene.list
        var at = drag(scene, 300)
        compare(list.y, 0)
        release(scene, at)
        tryVerify(function () { return !list.moving })
        compare(list.y, 0)
        compare(scene.bar.opacity, 1)
    }

    function test_outsideMoveSettles() {
        var scene = createListScene()
        var bar = scene.bar
        var list = scene.list
        // Each move starts a settling animation, which disregards moves made while it runs;
        // the next move waits until it has ended, not only until the list is where it ends
        // (on a loaded machine the list can be there a frame before the animation stops).
        var settling = null
        for (var i = 0; i < bar.resources.length; ++i) {
            var candidate = bar.resources[i]
            if (candidate.property === "y" && candidate.running !== undefined)
                settling = candidate
        }
        verify(settling, "the bar's settling animation")
        var shownAt = bar.height
        list.y = shownAt + 20
        tryCompare(list, "y", shownAt, 10000)
        tryCompare(settling, "running", false, 10000)
        compare(bar.opacity, 1)
        list.y = 10
        tryCompare(list, "y", 0, 10000)
        tryCompare(settling, "running", false, 10000)
        tryCompare(bar, "opacity", 0, 10000)
        compare(bar.height, shownAt)
    }
}
