import QtQuick
import ".."

// The Android touch ripple: a tinted shape placed where a press begins and a disc that grows
// inside it while drifting to its middle, then a fade-out. Invisible in every other style.
Rectangle {
    id: effect

    property bool circularBackground: true
    property color backgroundColor: Qt.rgba(0, 0, 0, 0.05)
    property color fillColor: Qt.rgba(0, 0, 0, 0.05)
    property alias running: rippleAnimation.running
    property real duration: 500
    property Item mouseArea: null
    property bool mousePressed: mouseArea ? mouseArea.pressed : false // qmllint disable type
    property point touchPoint: !mouseArea ? Qt.point(0, 0)
                               : circularBackground ? Qt.point(mouseArea.mouseX, mouseArea.mouseY) // qmllint disable type
                                                    : Qt.point(mouseArea.width / 2,
                                                               mouseArea.height / 2)
    property bool fixedPosition: true

    property real animHeight: 0
    property real fromAnimHeight: maxAnimHeight / 10
    property real maxAnimHeight: Math.max(height, width) * (circularBackground ? 1 : 1.25)
    property real pressedX: width / 2
    property real pressedY: height / 2
    property bool animating: false
    property bool shouldCancel: false
    readonly property bool visibleValue: Theme.isAndroid
                                         && (rippleAnimation.running || fadeOutAnimation.running
                                             || mousePressed)

    radius: circularBackground && parent ? 0.75 * Math.min(parent.width, parent.height) : 0
    width: circularBackground ? 2 * radius : (parent ? parent.width : 0)
    height: circularBackground ? width : (parent ? parent.height : 0)
    color: backgroundColor
    visible: visibleValue

    function startEffect(xPosition, yPosition) {
        if (!Theme.isAndroid)
            return
        fadeOutAnimation.stop()
        rippleAnimation.stop()
        if (!animating) {
            fromAnimHeight = maxAnimHeight / 10
            pressedX = xPosition === undefined ? width / 2 : xPosition - x
            pressedY = yPosition === undefined ? height / 2 : yPosition - y
        } else {
            // Finish from the current size at the same speed.
            fromAnimHeight = animHeight
            duration = maxAnimHeight > 0 ? duration * (1 - animHeight / maxAnimHeight) : 0
        }
        opacity = 1
        animating = true
        rippleAnimation.start()
    }

    function stopEffect() {
        rippleAnimation.stop()
        animating = false
        fadeOutAnimation.start()
    }

    function stopEffectAndCancel() {
        if (fadeOutAnimation.running || shouldCancel)
            return
        shouldCancel = true
        stopEffect()
    }

    function _placeAtTouchPoint() {
        if (fixedPosition) {
            x = touchPoint.x - width / 2
            y = touchPoint.y - height / 2
        } else {
            x = Qt.binding(function () { return effect.touchPoint.x - effect.width / 2 })
            y = Qt.binding(function () { return effect.touchPoint.y - effect.height / 2 })
        }
        opacity = 1
        animHeight = 0
    }

    function _endCancel() {
        // Hiding the area ungrabs the pointer: the press ends as cancelled, without a click.
        if (mouseArea)
            mouseArea.visible = false
        showTimer.start()
    }

    onMousePressedChanged: {
        if (mousePressed)
            _placeAtTouchPoint()
    }

    Rectangle {
        id: circleFill

        width: effect.animHeight
        height: width
        radius: width / 2
        color: effect.fillColor
        x: effect.pressedX - width / 2
        y: effect.pressedY - height / 2
    }

    SequentialAnimation {
        id: rippleAnimation

        ParallelAnimation {
            NumberAnimation {
                target: effect
                property: "animHeight"
                from: effect.fromAnimHeight
                to: effect.maxAnimHeight
                duration: Math.floor(effect.duration)
                easing.type: Easing.Linear
            }
            NumberAnimation {
                target: effect
                property: "pressedX"
                to: effect.width / 2
                duration: Math.floor(effect.duration)
                easing.type: Easing.Linear
            }
            NumberAnimation {
                target: effect
                property: "pressedY"
                to: effect.height / 2
                duration: Math.floor(effect.duration)
                easing.type: Easing.Linear
            }
        }
        ScriptAction {
            script: {
                if (!effect.mousePressed)
                    effect.stopEffect()
            }
        }
    }

    NumberAnimation {
        id: fadeOutAnimation

        target: effect
        property: "opacity"
        to: 0
        duration: 100
        easing.type: Easing.Linear

        onRunningChanged: {
            if (!running && effect.shouldCancel)
                effect._endCancel()
        }
    }

    Timer {
        id: showTimer

        interval: 100
        onTriggered: {
            effect.shouldCancel = false
            if (effect.mouseArea) {
                var area = effect.mouseArea
                area.visible = Qt.binding(function () { return area.enabled })
            }
        }
    }
}
