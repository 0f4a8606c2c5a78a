import QtQuick
import "../styles"
import "../styles/effects"

// A button whose face is one icon glyph, as a push button or, with `toggle`, a two-state
// button. Its touch area is at least 44 x 44 dp whatever the glyph's size.
Item {
    id: button

    property string iconType: ""
    property string selectedIconType: iconType
    property alias size: glyph.size
    property color color: Theme.tintColor
    property color selectedColor: Theme.tintLightColor
    property color disabledColor: Theme.disabledColor
    property bool toggle: false
    property bool selected: false
    readonly property alias iconTextItem: glyph.textItem

    signal pressed
    signal released
    signal clicked
    signal toggled

    implicitWidth: Math.max(dp(44), glyph.width)
    implicitHeight: Math.max(dp(44), glyph.height)

    AppIcon {
        id: glyph

        anchors.centerIn: parent
        // A selected toggle keeps its normal colour; the selected colour means "held down".
        color: !enabled ? button.disabledColor
                        : mouseArea.pressed ? button.selectedColor : button.color
        iconType: mouseArea.pressed || (button.toggle && button.selected)
                  ? button.selectedIconType : button.iconType
    }

    RippleMouseArea {
        id: mouseArea

        anchors.fill: parent
        enabled: button.enabled
        radius: 0.75 * button.height
        touchPoint: Qt.point(width / 2, height / 2)
        hoverEffectRadius: button.width / 2

        onPressed: button.pressed()
        onReleased: button.released()
        onClicked: {
            if (button.toggle) {
                button.selected = !button.selected
                button.toggled()
            }
            button.clicked()
        }
    }
}
