import QtQuick

// App-wide defaults of the navigation drawer and its rows. On the desktop its colours
// derive from the navigation bar's background; elsewhere they follow the list-row style.
// Created and owned by Theme (`theme`).
QtObject {
    property color desktopBaseColor: Qt.darker(theme.navigationBar.backgroundColor, 1.15)
    property color desktopBaseTextColor: "#fff"
    property color backgroundColor: theme.isDesktop ? desktopBaseColor
                                                    : theme.listItem.backgroundColor
    property color textColor: theme.isDesktop
                              ? Qt.rgba(desktopBaseTextColor.r, desktopBaseTextColor.g,
                                        desktopBaseTextColor.b, desktopBaseTextColor.a * 0.5)
                              : theme.listItem.textColor
    property color selectedTextColor: theme.isDesktop ? desktopBaseTextColor : textColor
    property color activeTextColor: theme.isDesktop ? desktopBaseTextColor
                                                    : theme.listItem.activeTextColor
    property color disabledTextColor: Qt.rgba(textColor.r, textColor.g, textColor.b, 0.25)
    property real rowSpacing: theme.listItem.spacing
    property real dividerHeight: theme.isDesktop ? 0 : theme.listItem.dividerHeight
    property color dividerColor: theme.listItem.dividerColor
    property color itemBackgroundColor: theme.isDesktop ? desktopBaseColor
                                                        : theme.listItem.backgroundColor
    property color itemSelectedBackgroundColor: theme.isDesktop
                                                ? Qt.darker(desktopBaseColor, 1.10)
                                                : theme.listItem.selectedBackgroundColor
    property color itemActiveBackgroundColor: theme.isDesktop ? Qt.darker(desktopBaseColor, 1.10)
                                                              : itemBackgroundColor
    property real badgeFontSize: theme.listItem.badgeFontSize
    property color badgeTextColor: theme.listItem.badgeTextColor
    property color badgeBackgroundColor: theme.listItem.badgeBackgroundColor
    property real badgeRadius: theme.listItem.badgeRadius
    property real iconSize: theme.listItem.iconSize
}
