import QtQuick

// Mouse-wheel and touch-pad scrolling for vertical flickables on the desktop, where a
// flickable otherwise scrolls in big jumps or not at all.
Loader {
    id: helper

    property Flickable flickable: null

    active: typeof system !== "undefined" && system !== null && system.desktopPlatform

    onFlickableChanged: {
        if (item)
            item.attachTo(flickable) // qmllint disable type
    }

    sourceComponent: MouseArea {
        id: area

        anchors.fill: parent
        propagateComposedEvents: true
        z: -1

        function attachTo(target) {
            if (!target)
                return
            target.interactive = false
            target.maximumFlickVelocity = 100000
            target.boundsBehavior = Flickable.StopAtBounds
            anchors.fill = undefined
            parent = target
            width = Qt.binding(function () { return target.width })
            height = Qt.binding(function () { return target.height })
        }

        function scrollByPixelDelta(flickableItem, pixelDelta) {
            if (!pixelDelta)
                return flickableItem.contentY
            var minimum = flickableItem.originY + flickableItem.topMargin
            if (flickableItem.headerItem)
                minimum += flickableItem.headerItem.height
            var maximum = flickableItem.contentHeight + flickableItem.bottomMargin
                    + flickableItem.originY - flickableItem.height
            return Math.max(minimum, Math.min(maximum, flickableItem.contentY - pixelDelta))
        }

        function calculateNewPosition(flickableItem, wheel) {
            if (flickableItem.contentHeight < flickableItem.height)
                return flickableItem.contentY
            if (wheel.pixelDelta.y === 0 && wheel.angleDelta.y === 0)
                return flickableItem.contentY
            var distance = wheel.angleDelta.y !== 0
                    ? (wheel.angleDelta.y / 8 / 15) * 20 * 3 : wheel.pixelDelta.y
            return scrollByPixelDelta(flickableItem, distance)
        }

        function scrollDown() {
            helper.flickable.flick(0, 0)
            helper.flickable.contentY = scrollByPixelDelta(helper.flickable, -60)
        }

        function scrollUp() {
            helper.flickable.flick(0, 0)
            helper.flickable.contentY = scrollByPixelDelta(helper.flickable, 60)
        }

        onPressed: mouse => { mouse.accepted = false }

        function handleWheel(wheel) {
            var target = helper.flickable
            if (!target)
                return
            var position = calculateNewPosition(target, wheel)
            target.flick(0, 0)
            target.contentY = position
            if (!stopTimer.running)
                stopTimer.start()
        }

        onWheel: wheel => handleWheel(wheel)

        Timer {
            id: stopTimer
            interval: 500
            onTriggered: {
                if (helper.flickable)
                    helper.flickable.cancelFlick()
            }
        }
    }
}
