import QtQuick
import Sarvo 4.0

// A raised icon button whose fill shows a selected state. Clicking does not change
// `selected`; the user's click handler does.
AppButton {
    id: toggleButton

    property bool selected: false

    flat: false
    borderWidth: 0
    minimumWidth: 0
    minimumHeight: 0
    horizontalPadding: 0
    verticalPadding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0
    horizontalMargin: 0
    verticalMargin: 0

    backgroundColorPressed: Theme.appButton.flatTextColorPressed
    backgroundColorHovered: viewHelper.jiraBlueHover
    backgroundColor: selected ? Theme.appButton.flatTextColor : Theme.disabledColor

    textColor: "white"
    textColorPressed: "white"
    textColorHovered: "white"
    textColorDisabled: "white"
}
