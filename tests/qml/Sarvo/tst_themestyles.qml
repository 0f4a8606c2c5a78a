import QtQuick
import QtTest
import Sarvo 4.0

// The control and navigation style objects: their defaults per platform and how derived
// values follow the theme and each other.
TestCase {
    name: "ThemeStyles"

    QtObject {
        id: fakeApp
        property bool portrait: true
        property bool themeInitialized: true
        signal initTheme
        function dp(value) { return value }
    }

    function init() {
        Theme.app = null
        Theme.reset(false)
    }

    function colorIs(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " != " + expected)
    }

    function test_appButtonDesktop() {
        var b = Theme.appButton
        var tint = Theme.tintColor
        colorIs(b.backgroundColor, tint, "fill")
        colorIs(b.backgroundColorHovered, Qt.lighter(tint, 1.2), "hovered fill")
        colorIs(b.backgroundColorPressed, Qt.darker(tint, 1.2), "pressed fill")
        colorIs(b.disabledColor, Qt.lighter(Theme.disabledColor, 1.6), "disabled fill")
        colorIs(b.textColor, "white", "label")
        colorIs(b.flatTextColor, tint, "flat label")
        colorIs(b.flatTextColorPressed, Qt.darker(tint, 1.2), "flat label pressed")
        colorIs(b.borderColorHovered, Qt.lighter("white", 1.2), "border hovered")
        compare(b.borderWidth, 0)
        compare(b.radius, 0)
        compare(b.textSize, 12)
        compare(b.fontCapitalization, Font.MixedCase)
        compare(b.fontBold, false)
        compare(b.dropShadow, true)
        compare(b.rippleEffect, false)
        compare([b.minimumHeight, b.minimumWidth, b.flatMinimumWidth, b.horizontalPadding,
                 b.verticalPadding, b.horizontalMargin, b.verticalMargin, b.innerSpacing],
                [36, 96, 64, 8, 6, 8, 6, 6])
    }

    function test_appButtonPlatforms_data() {
        return [
            { tag: "ios", fill: "transparent", disabled: "transparent", border: 1, radius: 4,
              size: 15, caps: Font.MixedCase, bold: false, shadow: false, ripple: false },
            { tag: "android", fill: "#3f51b5", disabled: Qt.lighter("#BDBDBD", 1.6), border: 0,
              radius: 0, size: 12, caps: Font.AllUppercase, bold: true, shadow: true,
              ripple: true },
        ]
    }

    function test_appButtonPlatforms(data) {
        Theme.platform = data.tag
        var b = Theme.appButton
        colorIs(b.backgroundColor, data.fill, "fill")
        colorIs(b.disabledColor, data.disabled, "disabled fill")
        colorIs(b.backgroundColorHovered, b.backgroundColor, "no hover on touch styles")
        compare(b.borderWidth, data.border)
        compare(b.radius, data.radius)
        compare(b.textSize, data.size)
        compare(b.fontCapitalization, data.caps)
        compare(b.fontBold, data.bold)
        compare(b.dropShadow, data.shadow)
        compare(b.rippleEffect, data.ripple)
        if (data.tag === "ios")
            colorIs(b.textColor, Theme.tintColor, "label is the tint")
    }

    function test_appButtonDerivedValues() {
        var b = Theme.appButton
        b.backgroundColor = "#336699"
        colorIs(b.backgroundColorPressed, Qt.darker("#336699", 1.2), "pressed")
        colorIs(b.backgroundColorHovered, Qt.lighter("#336699", 1.2), "hovered")
        b.textColor = "yellow"
        colorIs(b.borderColor, "yellow", "border")
        colorIs(b.textColorHovered, "yellow", "hovered label")
        colorIs(b.textColorPressed, "yellow", "pressed label")
        colorIs(b.borderColorPressed, "yellow", "pressed border")
        // The rest still follows the theme.
        Theme.colors.tintColor = "#0052CC"
        colorIs(b.flatTextColor, "#0052CC", "flat label")
        colorIs(b.backgroundColor, "#336699", "assigned fill")
    }

    function test_checkBoxFillDisabled_data() {
        return [ { tag: "transparent", fill: "transparent", expected: "transparent" },
                 { tag: "red", fill: "red", expected: "#9E9E9E" } ]
    }

    function test_checkBoxFillDisabled(data) {
        Theme.appCheckBox.fillColorOn = data.fill
        colorIs(Theme.appCheckBox.fillColorOnDisabled, data.expected, "fill on disabled")
        Theme.appRadio.fillColorOn = data.fill
        colorIs(Theme.appRadio.fillColorOnDisabled, data.expected, "radio fill on disabled")
    }

    function test_checkBoxTickFollowsNavigationBar() {
        colorIs(Theme.appCheckBox.iconColorOn, Theme.navigationBar.itemColor, "tick")
        Theme.navigationBar.itemColor = "orange"
        colorIs(Theme.appCheckBox.iconColorOn, "orange", "tick")
        compare(Theme.appCheckBox.iconSize, 17)
        Theme.platform = "ios"
        colorIs(Theme.appCheckBox.iconColorOn, Theme.tintColor, "tick on iOS")
        colorIs(Theme.appCheckBox.borderColorOn, "transparent", "border on iOS")
    }

    function test_radio_data() {
        return [ { tag: "linux", icons: false, iconSize: 20, offColor: "#757575" },
                 { tag: "ios", icons: true, iconSize: 16, offColor: "transparent" },
                 { tag: "android", icons: false, iconSize: 20, offColor: "#757575" } ]
    }

    function test_radio(data) {
        Theme.platform = data.tag
        var r = Theme.appRadio
        compare(r.useIcons, data.icons)
        compare(r.iconSize, data.iconSize)
        compare(r.circleSize, 20)
        compare(r.indicatorWidth, 26)
        compare(r.indicatorHeight, 26)
        compare(r.iconOn, IconType.check)
        compare(r.iconOff, IconType.circleo)
        colorIs(r.iconColorOff, data.offColor, "unchecked glyph")
    }

    function test_dialog_data() {
        return [ { tag: "linux", divider: 0, upper: false, radius: 3, size: 19, bold: false },
                 { tag: "ios", divider: 1, upper: false, radius: 6, size: 22, bold: true },
                 { tag: "android", divider: 0, upper: true, radius: 3, size: 19, bold: false } ]
    }

    function test_dialog(data) {
        Theme.platform = data.tag
        var d = Theme.dialog
        compare(d.dividerHeight, data.divider)
        compare(d.buttonTextUpperCase, data.upper)
        compare(d.radius, data.radius)
        compare(d.buttonTextSize, data.size)
        compare(d.titleBold, data.bold)
        colorIs(d.overlayColor, "#60000000", "overlay")
        colorIs(d.buttonTextColorDisabled, Theme.dividerColor, "disabled button text")
    }

    function test_navigationDesktop() {
        var bar = Theme.navigationBar
        colorIs(bar.backgroundColor, "#1C77C3", "bar background")
        colorIs(bar.titleColor, "#f8f8f8", "title")
        colorIs(bar.itemColor, "#f8f8f8", "items")
        colorIs(bar.dividerColor, bar.backgroundColor, "divider")
        compare(bar.titleTextSize, 17)
        compare(bar.height, 44)
        compare(bar.defaultBarItemPadding, 15)
        compare(bar.shadowHeight, 0)
        compare(bar.titleTextFont, Theme.normalFont.name)
        var tabs = Theme.tabBar
        colorIs(tabs.backgroundColor, "#f8f8f8", "tab bar background")
        compare(tabs.height, 44)
        compare(tabs.showIcon, true)
        compare(tabs.textSize, 14)
        colorIs(tabs.markerColor, tabs.titleColor, "marker")
        colorIs(tabs.titleDisabledColor, Qt.rgba(0x9E / 255, 0x9E / 255, 0x9E / 255, 0.25),
                "disabled title")
        compare(Theme.navigationTabBar.height, 50)
        compare(Theme.navigationTabBar.iconSize, 22)
        var drawer = Theme.navigationAppDrawer
        colorIs(drawer.desktopBaseColor, Qt.darker("#1C77C3", 1.15), "drawer base")
        colorIs(drawer.backgroundColor, drawer.desktopBaseColor, "drawer background")
        colorIs(drawer.textColor, Qt.rgba(1, 1, 1, 0.5), "drawer text")
        colorIs(drawer.itemSelectedBackgroundColor, Qt.darker(drawer.desktopBaseColor, 1.10),
                "drawer pressed row")
        compare(drawer.dividerHeight, 0)
    }

    function test_navigationBarAndroidOrientation() {
        Theme.app = fakeApp
        Theme.platform = "android"
        var bar = Theme.navigationBar
        fakeApp.portrait = true
        compare(bar.height, 56)
        compare(bar.titleTextSize, 20)
        compare(bar.titleBottomMargin, 16)
        fakeApp.portrait = false
        compare(bar.height, 48)
        compare(bar.titleTextSize, 14)
        compare(bar.titleBottomMargin, 15)
        fakeApp.portrait = true
        colorIs(bar.backgroundColor, "#3f51b5", "bar background")
        colorIs(Theme.tabBar.titleOffColor, Qt.lighter("#3f51b5", 1.5), "unselected tabs")
        colorIs(Theme.tabBar.titleColor, bar.itemColor, "selected tab")
        colorIs(Theme.navigationAppDrawer.backgroundColor, Theme.listItem.backgroundColor,
                "drawer follows rows")
    }

    function test_navigationWinPhone() {
        Theme.platform = "winphone"
        colorIs(Theme.navigationBar.backgroundColor, Theme.backgroundColor, "background")
        compare(Theme.navigationBar.titleTextSize, 32)
        compare(Theme.navigationBar.height, 58)
        compare(Theme.listItem.dividerHeight, 0)
    }

    function test_navigationAssignments() {
        Theme.navigationBar.backgroundColor = "#0052CC"
        colorIs(Theme.navigationAppDrawer.desktopBaseColor, Qt.darker("#0052CC", 1.15), "base")
        colorIs(Theme.navigationAppDrawer.backgroundColor, Qt.darker("#0052CC", 1.15),
                "drawer background")
        Theme.tabBar.height = 48
        compare(Theme.tabBar.height, 48)
        compare(Theme.navigationTabBar.height, 50)
    }
}
