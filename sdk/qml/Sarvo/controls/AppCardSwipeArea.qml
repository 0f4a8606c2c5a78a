import QtQuick

// Lets its user drag the target sideways and throws it out of view beyond a threshold,
// tilting it while it moves.
Item {
    id: swipeArea

    property var target: parent
    property bool swipeActive: false
    property int swipeActiveDelay: 0
    property real swipeOutThreshold: dp(100)
    property real swipeOutDistance: screenWidth
    property real swipeOutDuration: 200
    property real rotationFactor: 0.1
    readonly property real initialX: target ? target.x : 0
    readonly property alias mouseArea: mouseArea
    readonly property alias swipeOutXAnimation: swipeOutXAnimation
    readonly property alias snapBackXAnimation: snapBackXAnimation
    readonly property alias snapBackYAnimation: snapBackYAnimation

    signal swipedOut(var direction)
    signal swipeOutCompleted(var direction)

    anchors.fill: parent

    function swipeOut(direction) {
        if (direction !== "left" && direction !== "right") {
            console.warn("Invalid swipeOut direction, ignoring swipeOut")
            return
        }
        if (!target)
            return
        swipeOutXAnimation.to = direction === "left" ? target.x - swipeOutDistance
                                                     : target.x + swipeOutDistance
        swipeOutXAnimation.direction = direction
        swipeOutXAnimation.start()
        swipedOut(direction)
    }

    function _startDrag() {
        mouseArea.drag.target = target
        swipeActive = true
    }

    function _release() {
        delayTimer.stop()
        swipeActive = false
        mouseArea.drag.target = null
        if (!target)
            return
        var displacement = target.x - mouseArea.pressX
        if (displacement < -swipeOutThreshold) {
            swipeOut("left")
        } else if (displacement > swipeOutThreshold) {
            swipeOut("right")
        } else {
            snapBackXAnimation.start()
            snapBackYAnimation.start()
        }
    }

    MouseArea {
        id: mouseArea

        property real pressX: 0
        property real pressY: 0

        anchors.fill: parent

        onPressed: {
            if (!swipeArea.target)
                return
            pressX = swipeArea.target.x
            pressY = swipeArea.target.y
            if (swipeArea.swipeActiveDelay <= 0)
                swipeArea._startDrag()
            else
                delayTimer.restart()
        }
        onReleased: swipeArea._release()
        onCanceled: swipeArea._release()
    }

    Timer {
        id: delayTimer

        interval: swipeArea.swipeActiveDelay
        onTriggered: swipeArea._startDrag()
    }

    // The tilt follows the target's x only while this area moves it.
    Connections {
        target: swipeArea.target
        ignoreUnknownSignals: true

        function onXChanged() {
            if (!swipeArea.swipeActive && !snapBackXAnimation.running
                    && !swipeOutXAnimation.running)
                return
            swipeArea.target.rotation = (swipeArea.target.x - mouseArea.pressX)
                    * swipeArea.rotationFactor
        }
    }

    NumberAnimation {
        id: swipeOutXAnimation

        property string direction

        target: swipeArea.target
        property: "x"
        duration: swipeArea.swipeOutDuration

        onStopped: swipeArea.swipeOutCompleted(direction)
    }

    NumberAnimation {
        id: snapBackXAnimation

        target: swipeArea.target
        property: "x"
        to: mouseArea.pressX
        duration: 250
    }

    NumberAnimation {
        id: snapBackYAnimation

        target: swipeArea.target
        property: "y"
        to: mouseArea.pressY
        duration: 250
    }
}
