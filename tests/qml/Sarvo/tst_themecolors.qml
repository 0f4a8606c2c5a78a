import QtQuick
import QtTest
import Sarvo 4.0

// The colour palette: per-platform defaults and the tint chain.
TestCase {
    name: "ThemeColors"

    function init() {
        Theme.reset(false)
    }

    function colorIs(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " != " + expected)
    }

    function test_palette_data() {
        return [
            { tag: "linux", tint: "#1C77C3", light: Qt.lighter("#1C77C3", 1.3),
              disabled: "#9E9E9E", control: "#C2C2C2", secondaryBackground: "#E8E8E8",
              scrollbar: "#994B4B4B", opacity: 1, placeholder: "#6C6C6C" },
            { tag: "ios", tint: "#007aff", light: Qt.lighter("#007aff", 1.3),
              disabled: "#9E9E9E", control: "#C2C2C2", secondaryBackground: "#EFEFF4",
              scrollbar: "#994B4B4B", opacity: 1, placeholder: "#999999" },
            { tag: "android", tint: "#3f51b5", light: Qt.lighter("#3f51b5", 1.5),
              disabled: "#BDBDBD", control: "#9E9E9E", secondaryBackground: "#E8E8E8",
              scrollbar: "#664B4B4B", opacity: 0.2, placeholder: "#6C6C6C" },
        ]
    }

    function test_palette(data) {
        Theme.platform = data.tag
        var colors = Theme.colors
        colorIs(colors.tintColor, data.tint, "tint")
        colorIs(colors.tintLightColor, data.light, "light tint")
        colorIs(colors.disabledColor, data.disabled, "disabled")
        colorIs(colors.controlBackgroundColor, data.control, "control background")
        colorIs(colors.secondaryBackgroundColor, data.secondaryBackground, "secondary background")
        colorIs(colors.scrollbarColor, data.scrollbar, "scroll bar")
        colorIs(colors.placeholderTextColor, data.placeholder, "placeholder")
        colorIs(colors.textColor, "black", "text")
        colorIs(colors.backgroundColor, "#FFF", "background")
        colorIs(colors.selectedBackgroundColor, "#e5e5e9", "selected background")
        colorIs(colors._sarvoBlueColor, "#1C77C3", "Sarvo blue")
        compare(colors.statusBarOpacity, data.opacity)
        compare(Theme.statusBarOpacity, data.opacity)
        compare(colors.statusBarStyle, 2)
        compare([colors.statusBarStyleHidden, colors.statusBarStyleWhite,
                 colors.statusBarStyleBlack, colors.statusBarStyleSystem], [0, 1, 2, 3])
        // The theme's shortcuts read the palette.
        colorIs(Theme.tintColor, data.tint, "Theme.tintColor")
        colorIs(Theme.disabledColor, data.disabled, "Theme.disabledColor")
        colorIs(Theme.scrollbarColor, data.scrollbar, "Theme.scrollbarColor")
    }

    function test_tintChain() {
        Theme.colors.tintColor = "#0052CC"
        colorIs(Theme.tintColor, "#0052CC", "tint")
        colorIs(Theme.inputCursorColor, "#0052CC", "cursor")
        colorIs(Theme.tintLightColor, Qt.lighter("#0052CC", 1.3), "light tint")
        colorIs(Theme.inputSelectionColor, Qt.lighter("#0052CC", 1.3), "selection")
        // An assigned value of its own stays.
        Theme.colors.inputCursorColor = "green"
        Theme.colors.tintColor = "#123456"
        colorIs(Theme.inputCursorColor, "green", "cursor")
        colorIs(Theme.inputSelectionColor, Qt.lighter("#123456", 1.3), "selection")
    }

    function test_placeholderFollowsSecondaryText() {
        Theme.colors.secondaryTextColor = "#112233"
        colorIs(Theme.placeholderTextColor, "#112233", "placeholder")
        Theme.platform = "ios"
        colorIs(Theme.placeholderTextColor, "#999999", "placeholder on iOS")
    }

    function test_statusBarStyleKeepsAssignedValue() {
        Theme.colors.statusBarStyle = 7
        compare(Theme.colors.statusBarStyle, 7)
        compare(Theme.statusBarStyle, 7)
    }
}
