import QtQuick

// App-wide defaults of list rows. Theme creates and owns one as Theme.listItem (`theme`);
// StyleSimpleRow mirrors it per row.
QtObject {
    property color textColor: theme.textColor
    property color selectedTextColor: textColor
    property color activeTextColor: theme.tintColor
    property color disabledTextColor: Qt.rgba(textColor.r, textColor.g, textColor.b, 0.25)
    property color detailTextColor: theme.secondaryTextColor
    property color selectedDetailTextColor: detailTextColor
    property color activeDetailTextColor: detailTextColor
    property color rightTextColor: Qt.darker(disclosureColor, 1.3)
    property real spacing: theme.isIos ? 11 : 12
    property real textVerticalSpacing: 4
    property bool showDivider: true
    property real dividerHeight: theme.isWinPhone ? 0 : 1
    property color dividerColor: theme.dividerColor
    property color backgroundColor: "white"
    property color selectedBackgroundColor: theme.selectedBackgroundColor
    property color activeBackgroundColor: backgroundColor
    property bool showDisclosure: theme.isIos
    property color disclosureColor: theme.disclosureColor
    property real indent: theme.navigationBar.defaultBarItemPadding
    property real imageSize: 22
    property real iconSize: theme.defaultIconSize
    property real fontSizeText: 16
    property real fontSizeDetailText: 15
    property real fontSizeRightText: fontSizeText
    property real dividerLeftSpacing: theme.isIos ? 15 : 0
    property real minimumHeight: theme.isIos ? 42 : 48
    property real badgeFontSize: 15
    property color badgeTextColor: "white"
    property color badgeBackgroundColor: theme.tintColor
    // -1: half the badge's height, a pill.
    property real badgeRadius: -1
    property real mutedOpacity: 0.38
}
