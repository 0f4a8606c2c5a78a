import QtQuick
import QtQuick.Controls
import "../styles"
import "../effects"

// A check box with a label. The box takes its sizes and colours from Theme.appCheckBox; a
// change of `checked` grows the checked fill from the centre while the box pulses.
CheckBox {
    id: checkBox

    property real checkBoxSize: dp(Theme.appCheckBox.checkBoxSize)
    property real iconSize: dp(Theme.appCheckBox.iconSize)
    property string iconType: Theme.appCheckBox.iconType

    property color borderColorOff: Theme.appCheckBox.borderColorOff
    property color borderColorOn: Theme.appCheckBox.borderColorOn
    property color borderColorOffDisabled: Theme.appCheckBox.borderColorOffDisabled
    property color borderColorOnDisabled: Theme.appCheckBox.borderColorOnDisabled
    property color fillColorOff: Theme.appCheckBox.fillColorOff
    property color fillColorOn: Theme.appCheckBox.fillColorOn
    property color fillColorOffDisabled: Theme.appCheckBox.fillColorOffDisabled
    property color fillColorOnDisabled: Theme.appCheckBox.fillColorOnDisabled
    property color iconColorOff: Theme.appCheckBox.iconColorOff
    property color iconColorOn: Theme.appCheckBox.iconColorOn
    property color iconColorOffDisabled: Theme.appCheckBox.iconColorOffDisabled
    property color iconColorOnDisabled: Theme.appCheckBox.iconColorOnDisabled

    property real labelFontSize: sp(16)
    property color labelColorOff: Theme.appCheckBox.labelColorOff
    property color labelColorOn: Theme.appCheckBox.labelColorOn
    property color labelColorOffDisabled: Theme.appCheckBox.labelColorOffDisabled
    property color labelColorOnDisabled: Theme.appCheckBox.labelColorOnDisabled

    property real radius: dp(Theme.appCheckBox.radius)
    property real borderWidth: dp(Theme.appCheckBox.borderWidth)
    // Kept for compatibility: a click always toggles through the base type.
    property bool updateChecked: true

    readonly property string _markGlyph: iconType !== "" ? iconType
                                                         : Theme.isAndroid ? "done" : IconType.check
    readonly property string _markFont: iconType === "" && Theme.isAndroid
                                        ? Theme.androidIconFont.name : Theme.iconFont.name // qmllint disable type
    property bool _completed: false

    spacing: dp(Theme.appCheckBox.spacing)
    padding: 0
    hoverEnabled: false
    implicitHeight: Math.max(contentItem.implicitHeight, indicator.implicitHeight)
    implicitWidth: indicator.implicitWidth
                   + (contentItem.implicitWidth !== 0 ? contentItem.implicitWidth + spacing : 0)

    // The state a box is created with is shown at once; later changes animate.
    onCheckedChanged: {
        if (_completed) {
            // Set here, not bound: bindings on `checked` may update after this handler.
            sizeFactorAnimation.from = checked ? 1 : 0
            sizeFactorAnimation.to = checked ? 0 : 1
            checkedAnimation.restart()
        } else
            indicatorFillOff.sizeFactor = checked ? 0 : 1
    }
    Component.onCompleted: {
        indicatorFillOff.sizeFactor = checked ? 0 : 1
        _completed = true
    }

    indicator: Item { // qmllint disable deferred-property-id
        id: indicatorItem

        property real size: checkBox.checkBoxSize

        x: checkBox.leftPadding
        y: (checkBox.height - height) / 2
        implicitWidth: checkBox.checkBoxSize
        implicitHeight: checkBox.checkBoxSize

        Rectangle {
            id: indicatorFillOff

            // Driven by the animation, never bound, so that it cannot jump ahead of it.
            property real sizeFactor: 1

            anchors.centerIn: parent
            width: indicatorItem.size * sizeFactor
            height: width
            radius: checkBox.radius
            color: checkBox.enabled ? checkBox.fillColorOff : checkBox.fillColorOffDisabled
            visible: sizeFactor > 0

            AppIcon {
                anchors.centerIn: parent
                iconType: checkBox._markGlyph
                textItem.font.family: checkBox._markFont
                size: checkBox.iconSize * indicatorFillOff.sizeFactor
                color: checkBox.enabled ? checkBox.iconColorOff : checkBox.iconColorOffDisabled
            }
        }

        Rectangle {
            id: indicatorFillOn

            anchors.centerIn: parent
            width: indicatorItem.size * (1 - indicatorFillOff.sizeFactor)
            height: width
            radius: checkBox.radius
            color: checkBox.enabled ? checkBox.fillColorOn : checkBox.fillColorOnDisabled
            visible: indicatorFillOff.sizeFactor < 1

            AppIcon {
                anchors.centerIn: parent
                iconType: checkBox._markGlyph
                textItem.font.family: checkBox._markFont
                size: checkBox.iconSize * (1 - indicatorFillOff.sizeFactor)
                color: checkBox.enabled ? checkBox.iconColorOn : checkBox.iconColorOnDisabled
            }
        }

        Rectangle {
            id: indicatorBorder

            anchors.centerIn: parent
            width: indicatorItem.size
            height: width
            radius: checkBox.radius
            color: "transparent"
            border.width: checkBox.borderWidth
            border.color: checkBox.enabled
                          ? (checkBox.checked ? checkBox.borderColorOn : checkBox.borderColorOff)
                          : (checkBox.checked ? checkBox.borderColorOnDisabled
                                              : checkBox.borderColorOffDisabled)
        }
    }

    contentItem: AppText {
        text: checkBox.text
        font.pixelSize: checkBox.labelFontSize
        visible: text !== ""
        color: checkBox.enabled
               ? (checkBox.checked ? checkBox.labelColorOn : checkBox.labelColorOff)
               : (checkBox.checked ? checkBox.labelColorOnDisabled : checkBox.labelColorOffDisabled)
        // Centred beside the box: a baseline tied to the control's own baseline would feed
        // back into itself, as the control derives its baseline from this item.
        anchors.left: checkBox.indicator.right
        anchors.leftMargin: checkBox.spacing
        anchors.right: checkBox.right
        anchors.verticalCenter: checkBox.verticalCenter
    }

    RippleContainer {
        id: rippleContainer

        readonly property real effectRadius: checkBox.checkBoxSize * 1.2

        x: checkBox.indicator.x - effectRadius
        y: checkBox.indicator.y - effectRadius
        width: checkBox.indicator.width + 2 * effectRadius
        height: checkBox.indicator.height + 2 * effectRadius
        control: checkBox
        centerAnimation: true
        rippleEffect.fixedPosition: false
        rippleEffect.radius: effectRadius
        rippleEffect.touchPoint: Qt.point(width / 2, height / 2)
    }

    // The unchecked fill shrinks while the checked one grows, and the whole box pulses.
    ParallelAnimation {
        id: checkedAnimation

        NumberAnimation {
            id: sizeFactorAnimation

            target: indicatorFillOff
            property: "sizeFactor"
            duration: 150
            easing.type: Easing.Linear
        }
        SequentialAnimation {
            NumberAnimation {
                target: indicatorItem
                property: "size"
                from: checkBox.checkBoxSize
                to: checkBox.checkBoxSize * 0.9
                duration: 75
                easing.type: Easing.Linear
            }
            NumberAnimation {
                target: indicatorItem
                property: "size"
                to: checkBox.checkBoxSize
                duration: 75
                easing.type: Easing.Linear
            }
        }
    }
}
