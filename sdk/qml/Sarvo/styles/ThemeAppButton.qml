import QtQuick

// App-wide defaults of AppButton, by state. Created and owned by Theme (`theme`).
QtObject {
    property color backgroundColor: theme.isIos ? "transparent" : theme.tintColor
    property color backgroundColorPressed: theme.isAndroid ? backgroundColor
                                                           : Qt.darker(backgroundColor, 1.2)
    property color backgroundColorHovered: theme.isDesktop ? Qt.lighter(backgroundColor, 1.2)
                                                           : backgroundColor
    property color disabledColor: theme.isIos ? "transparent" : Qt.lighter(theme.disabledColor, 1.6)
    property color textColor: theme.isIos ? theme.tintColor : "white"
    property color textColorPressed: theme.isIos ? Qt.lighter(textColor, 1.6) : textColor
    property color flatTextColor: theme.tintColor
    property color flatTextColorPressed: theme.isIos ? Qt.lighter(flatTextColor, 1.6)
                                                     : Qt.darker(flatTextColor, 1.2)
    property color textColorDisabled: theme.disabledColor
    property color borderColor: textColor
    property color borderColorPressed: theme.isIos ? Qt.lighter(flatTextColor, 1.6) : textColor
    property color textColorHovered: textColor
    property color borderColorDisabled: theme.disabledColor
    property color borderColorHovered: theme.isDesktop ? Qt.lighter(borderColor, 1.2) : borderColor
    property int borderWidth: theme.isIos ? 1 : 0
    property real radius: theme.isIos ? 4 : 0
    property int textSize: theme.isIos ? 15 : 12
    property int fontCapitalization: theme.isAndroid ? Font.AllUppercase : Font.MixedCase
    property bool fontBold: theme.isAndroid
    property real minimumHeight: 36
    property real minimumWidth: 96
    property real flatMinimumWidth: 64
    property real horizontalPadding: 8
    property real verticalPadding: 6
    property real horizontalMargin: 8
    property real verticalMargin: 6
    property real innerSpacing: 6
    property bool dropShadow: !theme.isIos
    property bool rippleEffect: theme.isAndroid
}
