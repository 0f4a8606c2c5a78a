import QtQuick

// App-wide defaults of AppRadio: a filled circle in a ring, or one glyph per state on the
// iOS style. Created and owned by Theme (`theme`).
QtObject {
    property bool useIcons: theme.isIos
    property real iconSize: theme.isIos ? 16 : 20
    property real circleSize: 20
    property real indicatorWidth: 26
    property real indicatorHeight: 26
    property string iconOn: IconType.check
    property string iconOff: IconType.circleo
    property color borderColorOff: "#757575"
    property color borderColorOn: theme.tintColor
    property color borderColorOffDisabled: theme.disabledColor
    property color borderColorOnDisabled: theme.disabledColor
    property color fillColorOff: "transparent"
    property color fillColorOn: theme.tintColor
    property color fillColorOffDisabled: fillColorOff.a === 0 ? "transparent" : theme.disabledColor
    property color fillColorOnDisabled: fillColorOn.a === 0 ? "transparent" : theme.disabledColor
    property color iconColorOff: theme.isIos ? "transparent" : borderColorOff
    property color iconColorOn: theme.tintColor
    property color iconColorOffDisabled: theme.isIos ? "transparent" : borderColorOffDisabled
    property color iconColorOnDisabled: borderColorOffDisabled
    property color labelColorOff: theme.textColor
    property color labelColorOn: theme.isIos ? theme.tintColor : labelColorOff
    property color labelColorOffDisabled: theme.disabledColor
    property color labelColorOnDisabled: labelColorOffDisabled
    property real labelFontSize: 16
    property real radius: 2
    property real borderWidth: 2
    property real spacing: 12
}
