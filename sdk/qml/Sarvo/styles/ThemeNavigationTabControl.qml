import QtQuick

// App-wide defaults of the navigation's main tab bar. Created and owned by Theme (`theme`).
QtObject {
    property color titleColor: theme.isAndroid ? theme.navigationBar.itemColor : theme.tintColor
    property color titlePressedColor: titleOffColor
    property color titleOffColor: theme.isAndroid ? Qt.lighter(theme.colors.tintColor, 1.5)
                                                  : theme.disabledColor
    property color titleDisabledColor: Qt.rgba(titleOffColor.r, titleOffColor.g, titleOffColor.b,
                                               0.25)
    property color backgroundColor: theme.isAndroid ? theme.colors.tintColor : "#f8f8f8"
    property color dividerColor: theme.isIos ? "#b2b2b2" : theme.colors.dividerColor
    property real height: 50
    property real iconSize: theme.isAndroid ? 20 : 22
    property real textSize: theme.isIos ? 10 : 12
    property bool showOnlySelectedLabel: theme.isAndroid
}
