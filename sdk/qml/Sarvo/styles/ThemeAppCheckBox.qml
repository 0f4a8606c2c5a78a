import QtQuick

// App-wide defaults of AppCheckBox, by checked state and enabled state. Created and owned
// by Theme (`theme`).
QtObject {
    property real checkBoxSize: 20
    property real iconSize: theme.isAndroid ? 20 : 17
    // Empty means the standard tick of the platform style.
    property string iconType: ""
    property color borderColorOff: "#757575"
    property color borderColorOn: theme.isIos ? "transparent" : theme.tintColor
    property color borderColorOffDisabled: theme.disabledColor
    property color borderColorOnDisabled: theme.isIos ? borderColorOn : borderColorOffDisabled
    property color fillColorOff: "transparent"
    property color fillColorOn: theme.isIos ? fillColorOff : theme.tintColor
    property color fillColorOffDisabled: fillColorOff.a === 0 ? "transparent" : theme.disabledColor
    property color fillColorOnDisabled: fillColorOn.a === 0 ? "transparent" : theme.disabledColor
    property color iconColorOff: "transparent"
    property color iconColorOn: theme.isIos ? theme.tintColor : theme.navigationBar.itemColor
    property color iconColorOffDisabled: iconColorOff
    property color iconColorOnDisabled: theme.isIos ? theme.disabledColor : iconColorOn
    property color labelColorOff: theme.textColor
    property color labelColorOn: theme.isIos ? theme.tintColor : labelColorOff
    property color labelColorOffDisabled: theme.disabledColor
    property color labelColorOnDisabled: labelColorOffDisabled
    property real radius: 2
    property real borderWidth: 2
    property real spacing: 12
}
