import QtQuick
import Qt5Compat.GraphicalEffects
import "../styles"
import "../styles/effects"

// Press and hover feedback for a Qt Quick Controls control. The control handles pointer
// input itself, so instead of laying a mouse area over it this follows the control's own
// press signals and press position.
Item {
    id: container

    property alias rippleEffect: effect
    property Item control: null
    // False suppresses the ripple; the hover overlay stays.
    property bool rippleEffectVisible: true
    property bool centerAnimation: false
    property real pressDownX: 0
    property real pressDownY: 0
    property real pressDelta: control && control.pressed // qmllint disable type
                              ? Math.abs(control.pressX - pressDownX)
                                + Math.abs(control.pressY - pressDownY)
                              : 0
    property int pressedDuration: Math.max(effect.width, effect.height)
    property int clickedDuration: 150

    readonly property real _controlRadius: control && typeof control.radius === "number" // qmllint disable type
                                           ? control.radius : 0

    signal pressed
    signal released
    signal canceled

    // The control reports positions in its own coordinates; the container may be inset.
    function _fromControl(px, py) {
        if (!control)
            return Qt.point(px, py)
        var p = container.mapFromItem(control, px, py)
        return Qt.point(p.x, p.y)
    }

    function _startRipple(duration) {
        effect.duration = duration
        if (centerAnimation || !control) {
            effect.startEffect()
        } else {
            var p = _fromControl(control.pressX, control.pressY) // qmllint disable type
            effect.startEffect(p.x, p.y)
        }
    }

    onPressDeltaChanged: {
        if (pressDelta > dp(100))
            effect.stopEffectAndCancel()
    }

    Connections {
        target: container.control
        ignoreUnknownSignals: true

        function onPressed() {
            container.pressDownX = container.control.pressX // qmllint disable type
            container.pressDownY = container.control.pressY
            startEffectTimer.start()
            container.pressed()
        }

        function onReleased() {
            startEffectTimer.stop()
            container._startRipple(container.clickedDuration)
            container.released()
        }

        function onCanceled() {
            startEffectTimer.stop()
            effect.stopEffect()
            container.canceled()
        }
    }

    Item {
        id: clipper

        anchors.centerIn: parent
        width: container.width
        height: container.height
        clip: true
        // Only a rounded control pays for the extra render pass.
        layer.enabled: container._controlRadius > 0
        layer.effect: OpacityMask {
            maskSource: mask
        }

        Item {
            id: rippleLayer

            anchors.fill: parent
            visible: container.rippleEffectVisible

            RippleEffect {
                id: effect

                mousePressed: container.control ? container.control.pressed : false // qmllint disable type
                radius: container.control ? Math.max(container.control.width,
                                                     container.control.height) : 0
                touchPoint: !container.control ? Qt.point(0, 0)
                            : circularBackground
                              ? container._fromControl(container.control.pressX, // qmllint disable type
                                                       container.control.pressY)
                              : container._fromControl(container.control.width / 2,
                                                       container.control.height / 2)
            }
        }

        Rectangle {
            id: hoverEffect

            anchors.fill: parent
            color: effect.backgroundColor
            visible: container.control ? !!container.control.hoverEnabled : false // qmllint disable type
            opacity: container.control && container.control.enabled
                     && container.control.hovered ? 1 : 0 // qmllint disable type

            Behavior on opacity {
                NumberAnimation { duration: 150 }
            }
        }
    }

    Rectangle {
        id: mask

        width: container.width
        height: container.height
        radius: container._controlRadius
        visible: false
    }

    Timer {
        id: startEffectTimer

        interval: 250
        onTriggered: container._startRipple(container.pressedDuration)
    }
}
