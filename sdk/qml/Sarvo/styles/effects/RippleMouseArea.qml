import QtQuick
import ".."

// A tap target with press feedback: the Android ripple, and on the desktop a hover overlay
// and a pointing-hand cursor. A press dragged too far is cancelled, in every style.
MouseArea {
    id: area

    property bool rippleEffectEnabled: true
    property bool hoverEffectEnabled: hoverEnabled
    property int pressedDuration: Math.max(effect.width, effect.height)
    property int clickedDuration: 150
    property alias touchPoint: effect.touchPoint
    property alias fixedPosition: effect.fixedPosition
    property bool centerAnimation: false
    property bool cancelOnMouseMove: true
    property alias radius: effect.radius
    property alias hoverEffectRadius: hoverEffect.radius
    property alias circularBackground: effect.circularBackground
    property alias backgroundColor: effect.backgroundColor
    property alias fillColor: effect.fillColor
    property bool overridePressedState: false
    property bool internalPressed: pressed || overridePressedState
    property real pressX: 0
    property real pressY: 0
    property real pressDelta: !pressed || !cancelOnMouseMove
                              ? 0 : Math.abs(mouseX - pressX) + Math.abs(mouseY - pressY)

    hoverEnabled: Theme.isDesktop
    cursorShape: Theme.isDesktop && enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    // A disabled area neither shows its cursor nor takes input.
    visible: enabled
    clip: effect.radius === 0

    function _startRipple(duration, atX, atY) {
        effect.duration = duration
        if (centerAnimation || atX === undefined)
            effect.startEffect()
        else
            effect.startEffect(atX, atY)
    }

    onPressed: function (mouse) {
        pressX = mouse.x
        pressY = mouse.y
        startEffectTimer.start()
    }

    onReleased: function (mouse) {
        _startRipple(clickedDuration, mouse.x, mouse.y)
    }

    onCanceled: effect.stopEffect()

    onInternalPressedChanged: {
        if (!internalPressed) {
            startEffectTimer.stop()
            if (!effect.running)
                effect.stopEffect()
        }
    }

    onOverridePressedStateChanged: {
        if (overridePressedState && !effect.running)
            _startRipple(clickedDuration)
    }

    onPressDeltaChanged: {
        if (cancelOnMouseMove && pressDelta > dp(100))
            effect.stopEffectAndCancel()
    }

    Item {
        id: rippleEffectContainer

        anchors.fill: parent
        visible: area.rippleEffectEnabled

        RippleEffect {
            id: effect

            mouseArea: area
            mousePressed: area.internalPressed
        }
    }

    Rectangle {
        id: hoverEffect

        anchors.fill: parent
        color: effect.backgroundColor
        radius: 0
        visible: Theme.isDesktop && area.hoverEffectEnabled
        opacity: area.enabled && area.containsMouse ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }

    Timer {
        id: startEffectTimer

        interval: 250
        onTriggered: area._startRipple(area.pressedDuration, area.mouseX, area.mouseY)
    }
}
