import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Sarvo 4.0

// A tool tip for desktop platforms only. Users set `active` while the pointer is over the
// item the tip belongs to; it shows after the platform's press-and-hold interval.
ToolTip {
    id: toolTip

    property bool active: false

    visible: Theme.isDesktop && active
    delay: Qt.styleHints.mousePressAndHoldInterval // qmllint disable type

    contentItem: AppText {
        text: toolTip.text
        fontSize: 14
        textFormat: Text.StyledText
        color: Theme.colors.textColor
    }

    background: Item { // qmllint disable deferred-property-id
        DropShadow {
            anchors.fill: backgroundRect
            source: backgroundRect
            horizontalOffset: dp(3)
            verticalOffset: dp(3)
            radius: dp(5)
            samples: 2 * radius + 1
            color: "#80000000"
        }

        Rectangle {
            id: backgroundRect

            anchors.fill: parent
            color: Theme.colors.backgroundColor
            border.width: dp(1)
            border.color: Theme.colors.dividerColor
        }
    }
}
