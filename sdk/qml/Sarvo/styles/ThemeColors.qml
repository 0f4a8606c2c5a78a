import QtQuick

// The app-wide colour palette and the device status bar's style and opacity. Created and
// owned by Theme, whose document is reached as `theme`.
QtObject {
    id: colors

    property color tintColor: theme.isIos ? "#007aff"
                            : theme.isAndroid ? "#3f51b5" : _sarvoBlueColor
    property color tintLightColor: Qt.lighter(tintColor, theme.isAndroid ? 1.5 : 1.3)
    property color textColor: "black"
    property color secondaryTextColor: "#6C6C6C"
    property color placeholderTextColor: theme.isIos ? "#999999" : secondaryTextColor
    property color inputCursorColor: tintColor
    property color inputSelectionColor: tintLightColor
    property color backgroundColor: "#FFF"
    property color secondaryBackgroundColor: theme.isIos ? "#EFEFF4" : "#E8E8E8"
    property color selectedBackgroundColor: "#e5e5e9"
    property color dividerColor: "#C8C7CD"
    property color disclosureColor: "#C5C5CA"
    property color disabledColor: theme.isAndroid ? "#BDBDBD" : "#9E9E9E"
    property color controlBackgroundColor: theme.isAndroid ? "#9E9E9E" : "#C2C2C2"
    readonly property color _sarvoBlueColor: "#1C77C3"
    property color scrollbarColor: theme.isAndroid ? "#664B4B4B" : "#994B4B4B"

    // The same numbers, in the same order, as the native utilities' status-bar styles.
    property int statusBarStyle: statusBarStyleBlack
    readonly property int statusBarStyleHidden: 0
    readonly property int statusBarStyleWhite: 1
    readonly property int statusBarStyleBlack: 2
    readonly property int statusBarStyleSystem: 3

    property real statusBarOpacity: Theme.isAndroid ? 0.2 : 1

    // Only the theme's current palette speaks to the native utilities: one that a reset has
    // replaced may live on until the event loop deletes it.
    function _speaksToNativeUtils() {
        return theme.colors === colors && typeof nativeUtils !== "undefined" && nativeUtils !== null
    }

    onStatusBarStyleChanged: {
        if (!_speaksToNativeUtils())
            return
        var known = statusBarStyle >= statusBarStyleHidden && statusBarStyle <= statusBarStyleSystem
        nativeUtils.setStatusBarStyle(known ? statusBarStyle : statusBarStyleBlack)
    }

    onStatusBarOpacityChanged: {
        if (_speaksToNativeUtils())
            nativeUtils.setStatusBarOpacity(statusBarOpacity)
    }
}
