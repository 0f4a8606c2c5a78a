import QtQuick

// App-wide defaults of tab bars: the tab control's tabs and the tab buttons (subTab values).
// Created and owned by Theme (`theme`).
QtObject {
    id: tabControl

    property color titleColor: theme.isAndroid ? theme.navigationBar.itemColor : theme.tintColor
    property color titlePressedColor: titleOffColor
    property color titleOffColor: theme.isAndroid ? Qt.lighter(theme.colors.tintColor, 1.5)
                                                  : theme.disabledColor
    property color titleDisabledColor: Qt.rgba(titleOffColor.r, titleOffColor.g, titleOffColor.b,
                                               0.25)
    property color subTabTitleColor: theme.isAndroid ? titleColor : "white"
    property color subTabTitlePressedColor: subTabTitleOffColor
    property color subTabTitleOffColor: theme.isAndroid ? titleOffColor : theme.tintColor
    property color backgroundColor: theme.isAndroid ? theme.colors.tintColor : "#f8f8f8"
    property color dividerColor: theme.isIos ? "#b2b2b2" : theme.colors.dividerColor
    property real height: theme.isAndroid ? 48 : 44
    property real iconSize: 16
    property bool showIcon: !theme.isAndroid
    property real textSize: theme.isIos ? 10 : 14
    property real subTabTextSize: theme.isIos ? 12 : textSize
    property int fontCapitalization: theme.isAndroid ? Font.AllUppercase : Font.MixedCase
    property bool fontBold: theme.isAndroid
    property int textMaximumLineCount: theme.isAndroid ? 2 : 1
    // The theme's current tab-bar style, which is this object once the theme holds it.
    property color markerColor: Theme.tabBar ? Theme.tabBar.titleColor : tabControl.titleColor
}
