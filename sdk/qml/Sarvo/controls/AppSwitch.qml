import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import SarvoInternal 4.0
import "../styles"
import "../effects"

// A sliding on/off switch. A tap toggles it; a drag moves the knob, and the side on which it
// is let go decides. It wraps a Switch instead of deriving from one, so that the application
// may bind `checked` to its own data: the inner switch only delivers the pointer events and
// holds the track and the knob.
Item {
    id: appSwitch

    property bool checked: false
    property color backgroundColorOn: Theme.isAndroid ? Theme.tintLightColor : Theme.tintColor
    property color backgroundColorOnPressed: Theme.tintLightColor
    property color backgroundColorOff: Theme.isAndroid ? Theme.colors.controlBackgroundColor
                                                       : "white"
    property color backgroundColorOffPressed: Qt.lighter(Theme.colors.controlBackgroundColor, 1.1)
    property color backgroundBorderColor: effectiveChecked ? backgroundColorOn
                                                           : backgroundColorOffPressed
    property real backgroundBorderWidth: height * (Theme.isAndroid ? 0 : 0.048)
    property color knobColorOff: "white"
    property color knobColorOn: Theme.isAndroid ? Theme.tintColor : "white"
    property color knobBorderColor: Theme.isAndroid ? "transparent" : backgroundColorOffPressed
    property real knobBorderWidth: height * (Theme.isAndroid ? 0 : 0.048)
    property bool dropShadow: true
    property bool updateChecked: true
    readonly property bool pressed: switchItem.pressed

    // While pressed, the state the knob's position stands for: colours and feedback preview
    // the outcome of a drag.
    readonly property bool effectiveChecked: pressed ? knobContainer.dragChecked : checked
    // Keeps the feedback from firing for the initial state.
    property bool loaded: false

    readonly property bool _isWasm: typeof system !== "undefined" && system !== null
                                    && system.isPlatform(System.Wasm)

    signal toggled

    function toggle() {
        setChecked(!checked)
    }

    function setChecked(value) {
        if (value === checked)
            return
        if (updateChecked)
            checked = value
        toggled()
    }

    implicitHeight: Theme.isAndroid ? dp(20) : dp(30)
    implicitWidth: implicitHeight / (Theme.isAndroid ? 0.58 : 0.60)

    onEffectiveCheckedChanged: {
        if (visible && loaded && typeof nativeUtils !== "undefined" && nativeUtils)
            nativeUtils.provideImpactFeedback()
    }

    Component.onCompleted: loaded = true

    Switch {
        id: switchItem

        property real pressedX: -1
        readonly property real dragThreshold: dp(2)
        readonly property bool isDragged: Math.abs(pressedX - pressX) > dragThreshold
        property bool dragged: false

        anchors.fill: parent
        padding: 0
        checked: appSwitch.checked
        checkable: false
        hoverEnabled: false
        contentItem: Item {}

        onPressed: pressedX = pressX
        onIsDraggedChanged: {
            // Once dragged, the press stays a drag even when it comes back to its start.
            if (isDragged && pressed)
                dragged = true
        }
        onReleased: {
            if (dragged)
                appSwitch.setChecked(knobContainer.dragChecked)
            else
                appSwitch.setChecked(!appSwitch.checked)
            dragged = false
            pressedX = -1
        }
        // A press taken over by an enclosing flickable changes nothing.
        onCanceled: {
            dragged = false
            pressedX = -1
        }

        background: Rectangle { // qmllint disable deferred-property-id
            id: track

            width: appSwitch.width
            height: Theme.isAndroid ? appSwitch.height / 1.5 : appSwitch.height
            y: (appSwitch.height - height) / 2
            radius: height
            color: appSwitch.effectiveChecked
                   ? (appSwitch.pressed ? appSwitch.backgroundColorOnPressed
                                        : appSwitch.backgroundColorOn)
                   : (appSwitch.pressed ? appSwitch.backgroundColorOffPressed
                                        : appSwitch.backgroundColorOff)
            border.color: appSwitch.backgroundBorderColor
            border.width: appSwitch.backgroundBorderWidth

            Behavior on color {
                enabled: Theme.isInitialized
                ColorAnimation { duration: 150 }
            }
            Behavior on border.color {
                enabled: Theme.isInitialized
                ColorAnimation { duration: 150 }
            }
        }

        indicator: Item { // qmllint disable deferred-property-id
            id: knobContainer

            readonly property int shadowRadius: Math.floor(Math.min(appSwitch.height * 0.1, 16))
            readonly property real offset: appSwitch.backgroundBorderWidth
            readonly property real knobWidth: appSwitch.height - 2 * offset
            readonly property real pressedKnobWidth: appSwitch.pressed && Theme.isIos
                                                     ? knobWidth * 0.2 : 0
            readonly property real xLeft: offset - shadowRadius
            readonly property real xRight: appSwitch.width - offset - knobWidth - shadowRadius
                                           - pressedKnobWidth
            readonly property real xMiddle: (xRight + xLeft) / 2
            readonly property real moveRange: xRight - xLeft
            readonly property real knobPositionReleased: appSwitch.checked ? moveRange : 0
            readonly property real knobPositionPressed:
                Math.max(0, Math.min(moveRange, switchItem.pressX - switchItem.pressedX
                                                + knobPositionReleased))
            readonly property real knobPosition: appSwitch.pressed ? knobPositionPressed
                                                                   : knobPositionReleased
            // A knob let go exactly in the middle means off.
            readonly property bool dragChecked: x > xMiddle

            x: knobPosition + xLeft
            y: (appSwitch.height - height) / 2
            width: knob.width + 2 * shadowRadius
            height: knob.height + 2 * shadowRadius

            layer.enabled: appSwitch.dropShadow && !appSwitch._isWasm
            layer.effect: DropShadow {
                // Plain pixels, not dp.
                radius: 4
                verticalOffset: 2
                color: Qt.rgba(0, 0, 0, 0.4)
            }

            Behavior on x {
                NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
            }

            // Layer effects are too costly on WebAssembly: a blurred disc stands in.
            Loader {
                active: appSwitch._isWasm
                visible: appSwitch.dropShadow
                x: knob.x + (knob.width - width) / 2
                y: knob.y + knobContainer.shadowRadius * 0.5
                sourceComponent: Rectangle {
                    width: knob.width
                    height: knob.height
                    radius: knob.radius
                    color: Qt.rgba(0, 0, 0, 0.4)
                    layer.enabled: true
                    layer.effect: FastBlur {
                        radius: knobContainer.shadowRadius
                        transparentBorder: true
                    }
                }
            }

            Rectangle {
                id: knob

                x: knobContainer.shadowRadius
                anchors.verticalCenter: parent.verticalCenter
                width: knobContainer.knobWidth + knobContainer.pressedKnobWidth
                height: knobContainer.knobWidth
                radius: height / 2
                color: appSwitch.effectiveChecked ? appSwitch.knobColorOn : appSwitch.knobColorOff
                border.color: appSwitch.knobBorderColor
                border.width: appSwitch.knobBorderWidth

                Behavior on width {
                    NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
                }
                Behavior on color {
                    enabled: Theme.isInitialized
                    ColorAnimation { duration: 150 }
                }
                Behavior on border.color {
                    enabled: Theme.isInitialized
                    ColorAnimation { duration: 150 }
                }
            }
        }

        // Follows the knob; shows only in the Android style, and no hover overlay since the
        // inner switch does not hover.
        RippleContainer {
            id: rippleContainer

            readonly property real rippleRadius: appSwitch.height

            x: -rippleRadius
            y: -rippleRadius
            width: switchItem.width + 2 * rippleRadius
            height: switchItem.height + 2 * rippleRadius
            control: switchItem
            centerAnimation: true
            rippleEffect.fixedPosition: false
            rippleEffect.radius: rippleRadius
            rippleEffect.touchPoint: Qt.point(rippleRadius + knobContainer.x + knob.width / 2,
                                              height / 2)
        }
    }
}
