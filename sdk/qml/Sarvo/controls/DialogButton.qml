import QtQuick
import "../styles"
import "../styles/effects"

// The flat text button of a dialog's button row.
Rectangle {
    id: button

    property alias text: label.text
    property alias font: label.font
    property real selfWidth: label.implicitWidth + dp(48)

    signal clicked

    width: selfWidth
    height: dp(48)
    radius: dp(Theme.dialog.radius)
    clip: true
    color: touchArea.pressed && !Theme.isAndroid ? Qt.darker(Theme.dialog.backgroundColor, 1.05)
                                                 : "transparent"

    // Only the bottom corners of the pressed tint are rounded: the button sits at the bottom
    // of the box, under its straight divider.
    Rectangle {
        width: button.radius
        height: button.radius
        color: button.color
    }

    Rectangle {
        anchors.right: parent.right
        width: button.radius
        height: button.radius
        color: button.color
    }

    AppText {
        id: label

        anchors.centerIn: parent
        color: button.enabled ? Theme.dialog.buttonTextColor : Theme.dialog.buttonTextColorDisabled
        font.pixelSize: sp(Theme.dialog.buttonTextSize)
        font.capitalization: Theme.dialog.buttonTextUpperCase ? Font.AllUppercase : Font.MixedCase
        font.bold: Theme.dialog.buttonTextBold
    }

    RippleMouseArea {
        id: touchArea

        anchors.fill: parent
        enabled: button.enabled
        circularBackground: false
        onClicked: button.clicked()
    }
}
