import QtQuick

// App-wide defaults of the navigation bar at the top of page stacks. Created and owned by
// Theme (`theme`).
QtObject {
    property color backgroundColor: theme.isIos ? "#f8f8f8"
                                  : theme.isWinPhone ? theme.backgroundColor : theme.tintColor
    property url backgroundImageSource: ""
    property int backgroundImageFillMode: Image.Tile
    property color titleColor: theme.isIos ? "#000" : theme.isAndroid ? "#fff" : "#f8f8f8"
    // On the desktop the divider takes the bar's colour and so disappears.
    property color dividerColor: theme.isIos ? "#b2b2b2"
                               : !theme.isAndroid && theme.isDesktop ? backgroundColor
                               : theme.colors.dividerColor
    property color itemColor: theme.isIos ? theme.tintColor : titleColor
    property string titleTextFont: theme.normalFont ? theme.normalFont.name : ""
    property int titleTextSize: theme.isIos ? 17
                              : theme.isAndroid ? (theme.isPortrait ? 20 : 14)
                              : theme.isWinPhone ? 32 : 17
    property bool titleTextBold: true
    property bool titleAlignLeft: theme.isAndroid
    property int titleAlignBottom: theme.isAndroid ? 1 : 0
    property real titleLeftMargin: theme.isAndroid ? 18 : 0
    property real titleBottomMargin: theme.isAndroid ? (theme.isPortrait ? 16 : 15) : 10
    property real height: theme.isIos ? 44
                        : theme.isAndroid ? (theme.isPortrait ? 56 : 48)
                        : theme.isWinPhone ? 58 : 44
    // Also the default indent of list rows.
    property real defaultBarItemPadding: theme.isAndroid ? 16 : 15
    property real defaultIconSize: theme.isAndroid ? 20 : 16
    property real androidIconSize: 26
    property real shadowHeight: theme.isAndroid ? 5 : 0
}
