import QtQuick
import QtQuick.Controls
import "../styles"
import "../styles/effects"

// A radio button with a label, exclusive among its siblings or within a ButtonGroup. `value`
// tells the application which choice is checked. The indicator is a ring with a dot, or one
// glyph per state, as Theme.appRadio says.
RadioButton {
    id: radio

    property bool useIcons: Theme.appRadio.useIcons
    property real iconSize: dp(Theme.appRadio.iconSize)
    property real circleSize: dp(Theme.appRadio.circleSize)
    property real indicatorWidth: dp(Theme.appRadio.indicatorWidth)
    property real indicatorHeight: dp(Theme.appRadio.indicatorHeight)

    property color borderColorOff: Theme.appRadio.borderColorOff
    property color borderColorOn: Theme.appRadio.borderColorOn
    property color borderColorOffDisabled: Theme.appRadio.borderColorOffDisabled
    property color borderColorOnDisabled: Theme.appRadio.borderColorOnDisabled
    property color fillColorOff: Theme.appRadio.fillColorOff
    property color fillColorOn: Theme.appRadio.fillColorOn
    property color fillColorOffDisabled: Theme.appRadio.fillColorOffDisabled
    property color fillColorOnDisabled: Theme.appRadio.fillColorOnDisabled
    property string iconOff: Theme.appRadio.iconOff
    property string iconOn: Theme.appRadio.iconOn
    property color iconColorOff: Theme.appRadio.iconColorOff
    property color iconColorOn: Theme.appRadio.iconColorOn
    property color iconColorOffDisabled: Theme.appRadio.iconColorOffDisabled
    property color iconColorOnDisabled: Theme.appRadio.iconColorOnDisabled

    property real labelFontSize: sp(Theme.appRadio.labelFontSize)
    property color labelColorOff: Theme.appRadio.labelColorOff
    property color labelColorOn: Theme.appRadio.labelColorOn
    property color labelColorOffDisabled: Theme.appRadio.labelColorOffDisabled
    property color labelColorOnDisabled: Theme.appRadio.labelColorOnDisabled

    // Kept for compatibility; the ring and the dots are always circles.
    property real radius: dp(Theme.appRadio.radius)
    property real borderWidth: dp(Theme.appRadio.borderWidth)
    // Kept for compatibility: a click always checks through the base type.
    property bool updateChecked: true
    property alias rippleEffect: effect
    property var value

    spacing: text !== "" ? dp(Theme.appRadio.spacing) : 0
    padding: 0

    onPressed: holdTimer.start()
    onReleased: {
        // A click must not be followed by the slow ripple of a held press.
        holdTimer.stop()
        effect.duration = 200
        effect.startEffect()
    }

    indicator: Item { // qmllint disable deferred-property-id
        id: indicatorItem

        property real sizeFactor: radio.checked ? 1 : 0

        implicitWidth: radio.indicatorWidth
        implicitHeight: radio.indicatorHeight
        x: radio.leftPadding
        y: (radio.height - height) / 2

        Behavior on sizeFactor {
            NumberAnimation { duration: 100; easing.type: Easing.Linear }
        }

        Rectangle {
            id: indicatorFillOff

            anchors.centerIn: parent
            width: radio.circleSize * (1 - indicatorItem.sizeFactor) * 0.52
            height: width
            radius: width / 2
            color: radio.enabled ? radio.fillColorOff : radio.fillColorOffDisabled
            visible: !radio.useIcons
        }

        Rectangle {
            id: indicatorFillOn

            anchors.centerIn: parent
            width: radio.circleSize * indicatorItem.sizeFactor * 0.52
            height: width
            radius: width / 2
            color: radio.enabled ? radio.fillColorOn : radio.fillColorOnDisabled
            visible: !radio.useIcons
        }

        AppIcon {
            anchors.centerIn: parent
            iconType: radio.iconOff
            size: radio.iconSize * (1 - indicatorItem.sizeFactor)
            color: radio.enabled ? radio.iconColorOff : radio.iconColorOffDisabled
            visible: radio.useIcons && 1 - indicatorItem.sizeFactor > 0.001
        }

        AppIcon {
            anchors.centerIn: parent
            iconType: radio.iconOn
            size: radio.iconSize * indicatorItem.sizeFactor
            color: radio.enabled ? radio.iconColorOn : radio.iconColorOnDisabled
            visible: radio.useIcons && indicatorItem.sizeFactor > 0.001
        }

        Rectangle {
            id: indicatorBorder

            anchors.centerIn: parent
            width: radio.circleSize
            height: width
            radius: width / 2
            color: "transparent"
            border.width: radio.borderWidth
            border.color: radio.enabled
                          ? (radio.checked ? radio.borderColorOn : radio.borderColorOff)
                          : (radio.checked ? radio.borderColorOnDisabled
                                           : radio.borderColorOffDisabled)
            visible: !radio.useIcons
        }

        RippleEffect {
            id: effect

            width: indicatorItem.width * 1.5
            height: width
            radius: radio.useIcons ? radio.iconSize * 1.2 : radio.circleSize
            mouseArea: radio
            fixedPosition: false
            touchPoint: Qt.point(indicatorItem.width / 2, indicatorItem.height / 2)
        }
    }

    contentItem: AppText {
        text: radio.text
        font.pixelSize: radio.labelFontSize
        verticalAlignment: Text.AlignVCenter
        leftPadding: radio.indicator.width + radio.spacing
        visible: text !== ""
        color: radio.enabled
               ? (radio.checked ? radio.labelColorOn : radio.labelColorOff)
               : (radio.checked ? radio.labelColorOnDisabled : radio.labelColorOffDisabled)
    }

    // Only for the pointer shape: every press passes through to the radio.
    MouseArea {
        anchors.fill: parent
        enabled: radio.enabled
        cursorShape: Theme.isDesktop ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: function (mouse) { mouse.accepted = false }
    }

    // A held press gets the slow ripple.
    Timer {
        id: holdTimer

        interval: 250
        onTriggered: {
            effect.duration = effect.width
            effect.startEffect()
        }
    }
}
