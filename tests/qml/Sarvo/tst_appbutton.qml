import QtQuick
import QtTest
import Sarvo 4.0

// AppButton: defaults per platform style, sizes in dp and sp, the colour of every part per
// state, fonts, side items and icons, wrapping and the explicit sizes a user may set.
TestCase {
    id: testCase
    name: "AppButton"
    width: 800
    height: 600
    when: windowShown
    visible: true

    function dp(value) { return value * 2 }
    function sp(value) { return value * 1.5 }

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value * 2 }
    }

    Component {
        id: buttonComponent
        AppButton {
            x: 50
            y: 50
        }
    }

    Component {
        id: sideItem
        Rectangle {
            width: 20
            height: 10
            color: "green"
        }
    }

    Component {
        id: declaredIconsComponent
        AppButton {
            text: "Go"
            iconLeft: IconType.star
            iconRight: IconType.heart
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
        mouseMove(testCase, 1, 1)
    }

    function create(properties) {
        return createTemporaryObject(buttonComponent, testCase, properties || {})
    }

    // The inner items, found by their place in the tree.
    function parts(button) {
        var column = button.contentItem.children[0]
        var row = column.children[1].children[0]
        var container = button.background.children[0]
        return {
            topIcon: column.children[0],
            textRowHolder: column.children[1],
            leftHolder: row.children[0],
            label: row.children[1],
            rightHolder: row.children[2],
            shadowContainer: container,
            rectangle: container.children[1]
        }
    }

    // Colours computed by Qt.lighter and the like differ below 8 bits per channel.
    function colorIs(actual, expected, what) {
        var a = "" + Qt.tint(actual, "transparent")
        var e = "" + Qt.tint(expected, "transparent")
        verify(a === e, what + ": " + a + " != " + e)
    }

    function test_defaults_data() {
        return [
            { tag: "desktop", platform: "linux", flat: false, hover: true, textSize: 18,
              radius: 0, ripple: false, shadow: true, caps: Font.MixedCase, bold: false },
            { tag: "android", platform: "android", flat: false, hover: false, textSize: 18,
              radius: 0, ripple: true, shadow: true, caps: Font.AllUppercase, bold: true },
            { tag: "ios", platform: "ios", flat: true, hover: false, textSize: 22.5, radius: 8,
              ripple: false, shadow: false, caps: Font.MixedCase, bold: false },
        ]
    }

    function test_defaults(data) {
        Theme.platform = data.platform
        var button = create({ text: "Save" })
        compare(button.flat, data.flat)
        compare(button.hoverEnabled, data.hover)
        compare([button.horizontalPadding, button.verticalPadding], [16, 12])
        compare([button.horizontalMargin, button.verticalMargin], [16, 12])
        compare(button.innerSpacing, 12)
        compare(button.minimumWidth, data.flat ? 128 : 192)
        compare(button.minimumHeight, 72)
        compare(button.textSize, data.textSize)
        compare(button.textFont.pixelSize, Math.round(data.textSize))
        compare(button.textFont.capitalization, data.caps)
        compare(button.textFont.bold, data.bold)
        compare(button.iconSize, Theme.isAndroid ? 40 : 32)
        compare(button.radius, data.radius)
        compare(button.rippleEffect, data.ripple)
        compare(button.dropShadow, data.shadow)
        compare(button.borderWidth, Theme.appButton.borderWidth)
        colorIs(button.textColor, data.flat ? Theme.appButton.flatTextColor
                                            : Theme.appButton.textColor, "label")
        colorIs(button.textColorPressed, data.flat ? Theme.appButton.flatTextColorPressed
                                                   : Theme.appButton.textColorPressed,
                "pressed label")
        compare(button.wordWrap, false)
        compare(button.textFormat, Text.AutoText)
        compare(button.iconType, "")
        compare(button.leftItem, null)
        compare(button.rightItem, null)
        compare(button.fontFamily, Theme.normalFont.name)
    }

    function test_minimumSize_data() {
        return [
            { tag: "raised", flat: false, width: 192 },
            { tag: "flat", flat: true, width: 128 },
        ]
    }

    function test_minimumSize(data) {
        var button = create({ text: "OK", flat: data.flat })
        var p = parts(button)
        compare(button.contentWidth, data.width)
        compare(button.contentHeight, 72)
        compare(button.implicitWidth, data.width + 32)
        compare(button.implicitHeight, 72 + 24)
        compare([button.width, button.height], [data.width + 32, 96])
        compare([p.rectangle.width, p.rectangle.height], [data.width, 72])
        compare(p.shadowContainer.visible, !data.flat)
    }

    function test_contentWidthFromLabel() {
        // A fixed 300 pixel label: wrapping fixes it to minimumWidth - 2 x padding.
        var button = create({ text: "A label", wordWrap: true, horizontalPadding: 10,
                              minimumWidth: 320 })
        compare(parts(button).label.width, 300)
        compare(button.contentWidth, 340)
        compare(button.implicitWidth, 340 + 32)
    }

    function test_longLabelGrowsButton() {
        var button = create({ text: "A rather long label for a push button, really" })
        var p = parts(button)
        var labelWidth = p.label.implicitWidth
        verify(labelWidth + 4 * 16 > 192)
        // The layout gives the label row whole pixels.
        verify(Math.abs(button.contentWidth - (labelWidth + 4 * 16)) < 1, button.contentWidth)
        // The label's text sits two paddings in from the rectangle's left side.
        var labelLeft = p.label.mapToItem(button, 0, 0).x
        verify(Math.abs(labelLeft - 16 - 2 * 16) < 1, labelLeft)
    }

    function test_wordWrap() {
        var text = "a label much longer than the minimum width allows for a single line"
        var single = create({ text: text })
        var wrapped = create({ text: text, wordWrap: true })
        var label = parts(wrapped).label
        compare(label.width, 192 - 32)
        verify(label.lineCount > 1)
        compare(label.horizontalAlignment, Text.AlignHCenter)
        verify(wrapped.height > single.height)
        compare(parts(single).label.horizontalAlignment, Text.AlignLeft)
        compare(parts(single).label.lineCount, 1)
    }

    function test_explicitWidth_data() {
        return [
            { tag: "narrower", width: 100, rectangle: 192 },
            { tag: "wider", width: 400, rectangle: 400 - 32 },
        ]
    }

    function test_explicitWidth(data) {
        var button = create({ text: "OK", width: data.width, height: 200 })
        var p = parts(button)
        compare(p.rectangle.width, data.rectangle)
        compare(p.rectangle.height, 200 - 24)
    }

    // Distinct colours, so that each state tells which one was taken.
    function colouredButton(flat) {
        return create({
            text: "Go", iconType: IconType.heart, iconLeft: IconType.star, flat: flat,
            textColor: "#010101", textColorPressed: "#020202", textColorHovered: "#030303",
            textColorDisabled: "#040404", backgroundColor: "#111111",
            backgroundColorPressed: "#121212", backgroundColorHovered: "#131313",
            disabledColor: "#141414", borderColor: "#212121", borderColorPressed: "#222222",
            borderColorHovered: "#232323", borderColorDisabled: "#242424"
        })
    }

    function test_stateColours_data() {
        return [
            { tag: "raised normal", flat: false, state: "normal", text: "#010101",
              icon: "#010101", fill: "#111111", border: "#212121" },
            { tag: "raised hovered", flat: false, state: "hovered", text: "#030303",
              icon: "#030303", fill: "#131313", border: "#232323" },
            { tag: "raised pressed", flat: false, state: "pressed", text: "#020202",
              icon: "#020202", fill: "#121212", border: "#222222" },
            { tag: "raised disabled", flat: false, state: "disabled", text: "#040404",
              icon: "#040404", fill: "#141414", border: "#242424" },
            { tag: "flat hovered", flat: true, state: "hovered", text: "#010101",
              icon: "#030303", fill: "#111111", border: "#212121" },
            { tag: "flat pressed", flat: true, state: "pressed", text: "#020202",
              icon: "#020202", fill: "#121212", border: "#222222" },
        ]
    }

    function test_stateColours(data) {
        var button = colouredButton(data.flat)
        var p = parts(button)
        if (data.state === "disabled")
            button.enabled = false
        if (data.state === "hovered" || data.state === "pressed")
            mouseMove(button, 20, 20)
        if (data.state === "hovered")
            tryCompare(button, "hovered", true)
        if (data.state === "pressed")
            mousePress(button, 20, 20)
        compare(button.currentTextColor, data.text)
        compare(button.currentBackgroundColor, data.fill)
        colorIs(p.label.color, data.text, "label")
        colorIs(p.topIcon.color, data.icon, "top icon")
        colorIs(button.leftItem.color, data.text, "left icon")
        colorIs(p.rectangle.color, data.fill, "fill")
        colorIs(p.rectangle.border.color, data.border, "border")
        // A press from the pointer hovers too.
        compare(button.textFont.underline, data.flat && data.state !== "normal"
                                           && data.state !== "disabled")
        if (data.state === "pressed")
            mouseRelease(button, 20, 20)
    }

    function test_disabled() {
        var button = create({ text: "Go" })
        clickedSpy.target = button
        var p = parts(button)
        verify(p.shadowContainer.layer.enabled)
        button.enabled = false
        verify(!button.dropShadow)
        verify(!p.shadowContainer.layer.enabled)
        mouseClick(button)
        compare(clickedSpy.count, 0)
        button.enabled = true
        mouseClick(button)
        compare(clickedSpy.count, 1)
    }

    function test_shadowOnlyOnRaised() {
        var button = create({ text: "Go", flat: true })
        verify(!parts(button).shadowContainer.layer.enabled)
        button.flat = false
        verify(parts(button).shadowContainer.layer.enabled)
        button.dropShadow = false
        verify(!parts(button).shadowContainer.layer.enabled)
    }

    function test_fontSettings() {
        var button = create({ text: "Go", fontBold: true, fontCapitalization: Font.AllUppercase })
        compare(button.fontFamily, Theme.boldFont.name)
        verify(button.textFont.bold)
        compare(button.textFont.weight, Font.Bold)
        compare(button.textFont.capitalization, Font.AllUppercase)
        compare(parts(button).label.font.bold, true)
        button.textSize = 25.7
        compare(button.textFont.pixelSize, 26)
    }

    function test_iconOnly() {
        var button = create({ iconType: IconType.heart })
        var p = parts(button)
        verify(p.topIcon.visible)
        compare(p.topIcon.iconType, IconType.heart)
        compare(p.topIcon.size, 32)
        verify(!p.textRowHolder.visible)
        compare([button.contentWidth, button.contentHeight], [192, 72])
        var iconCentre = p.topIcon.mapToItem(button, p.topIcon.width / 2, 0).x
        verify(Math.abs(iconCentre - button.width / 2) <= 1, iconCentre)
        // Without text the side icon has nowhere to go.
        button.iconLeft = IconType.star
        verify(!p.textRowHolder.visible)
        // A smaller minimum and no padding give a button of the icon's size.
        button.minimumWidth = 0
        button.minimumHeight = 0
        button.horizontalPadding = 0
        button.verticalPadding = 0
        compare(button.contentWidth, p.topIcon.width)
    }

    function test_sideIcons() {
        var button = create({ text: "Go", iconLeft: IconType.star, iconRight: IconType.heart })
        var p = parts(button)
        compare(button.leftItem.iconType, IconType.star)
        compare(button.rightItem.iconType, IconType.heart)
        compare(button.leftItem.parent, p.leftHolder)
        compare(button.leftItem.size, 32)
        button.iconSize = 50
        compare(button.leftItem.size, 50)
        compare(button.rightItem.size, 50)
        verify(p.leftHolder.width > 0)
        var first = button.leftItem
        button.iconLeft = ""
        verify(button.leftItem !== first)
        verify(first.parent !== p.leftHolder, "the replaced icon is no longer shown")
        compare(button.leftItem.iconType, "")
        compare(p.leftHolder.width, 0)
        verify(p.leftHolder.height > 0, "an empty icon keeps one line's height")
    }

    function test_declaredSideIcons() {
        var button = createTemporaryObject(declaredIconsComponent, testCase)
        var p = parts(button)
        verify(button.leftItem !== null, "left icon")
        verify(button.rightItem !== null, "right icon")
        compare(button.leftItem.iconType, IconType.star)
        compare(button.rightItem.iconType, IconType.heart)
        compare(button.leftItem.parent, p.leftHolder)
        compare(button.rightItem.parent, p.rightHolder)
        verify(p.leftHolder.width > 0)
    }

    function test_sideItemsSpacing() {
        var left = createTemporaryObject(sideItem, null)
        var right = createTemporaryObject(sideItem, null)
        var button = create({ text: "Go", leftItem: left, rightItem: right })
        var p = parts(button)
        compare(left.parent, p.leftHolder)
        compare(p.leftHolder.width, 20)
        compare(p.label.x - (p.leftHolder.x + 20), 12)
        compare(p.rightHolder.x - (p.label.x + p.label.width), 12)
        left.visible = false
        compare(p.leftHolder.width, 0)
        button.leftItem = null
        verify(!p.leftHolder.visible)
        verify(left.parent !== p.leftHolder)
    }

    function test_followsTheme() {
        var button = create({ text: "Go" })
        var own = create({ text: "Go", backgroundColor: "green" })
        Theme.appButton.backgroundColor = "red"
        colorIs(button.backgroundColor, "red", "theme fill")
        compare(button.currentBackgroundColor, "#ff0000")
        colorIs(own.backgroundColor, "green", "user fill")
        Theme.platform = "ios"
        verify(button.flat)
        compare(button.minimumWidth, 128)
    }

    function test_rippleContainer() {
        var button = create({ text: "Go" })
        var container = button.children[button.children.length - 1]
        compare(container.control, button)
        compare([container.x, container.y], [16, 12])
        compare([container.width, container.height], [button.width - 32, button.height - 24])
        compare(container.rippleEffectVisible, false)
        verify(button.rippleEffectItem !== null)
        compare(button.rippleEffectItem, container.rippleEffect)
        Theme.platform = "android"
        compare(container.rippleEffectVisible, true)
    }
}
