import QtQuick

// App-wide defaults of list section headers. Theme creates and owns one as
// Theme.listSection (`theme`); StyleSimpleSection mirrors it per section.
QtObject {
    property color textColor: theme.isIos ? theme.secondaryTextColor : theme.tintColor
    property real fontSize: 13
    property bool fontBold: !theme.isIos
    property int fontCapitalization: theme.isIos ? Font.AllUppercase : Font.MixedCase
    property color backgroundColor: theme.isIos ? theme.secondaryBackgroundColor
                                                : theme.backgroundColor
    property color selectedBackgroundColor: theme.dividerColor
    property bool showDividers: theme.isIos
    // The row style may be momentarily absent while the theme replaces its objects.
    property real dividerHeight: theme.listItem ? theme.listItem.dividerHeight : true
    property color dividerColor: theme.listItem ? theme.listItem.dividerColor : "transparent"
    property real indent: theme.listItem ? theme.listItem.indent : true
    property real textBottomMargin: theme.isIos ? 6 : 2
    property int textHorizontalAlignment: Text.AlignLeft
    property int textVerticalAlignment: Text.AlignBottom
    property real totalHeight: theme.isIos ? 56 : 37
    property bool enabled: false
}
