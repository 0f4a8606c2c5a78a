import QtQuick
import "../styles"
import "../utils"

// The iOS swipe from a page's left edge back to the page below. It fills the page and holds
// the page's content; it only watches presses on the content and takes the pointer over
// once a drag starts.
MouseArea {
    id: handler

    readonly property var page: parent
    readonly property var navigationStack: page ? page.navigationStack : null
    readonly property bool active: Theme.isIos && !!page && page.canNavigateBack
                                   && page.backNavigationEnabled && page.backSwipeEnabled
    property real cancelThreshold: 0.25
    property real startTreshold: page ? page._dp(72) : 72
    property bool dragging: false
    property var _pageBelow: null

    enabled: active && !cancelGestureAnim.running && !!navigationStack
             && !navigationStack.transitioning && navigationStack.currentPage === page
             && !page.isLeftCol

    drag.target: page
    drag.axis: Drag.None
    drag.minimumX: 0
    drag.maximumX: page ? page.width - 1 : 0
    drag.filterChildren: true

    function _isFlick(seconds) {
        return seconds > 0 && seconds < 0.5
    }

    onPressed: mouse => {
        if (mouse.x > startTreshold) {
            mouse.accepted = false
            drag.axis = Drag.None
            return
        }
        drag.axis = Drag.XAxis
        dragging = true
        var below = page.depth > 0 ? navigationStack.getPage(page.depth - 1) : null
        _pageBelow = below
        if (below) {
            navigationStack.previousPage = below
            below.xOffset = Qt.binding(function () { return (page.x - page.width) / 2 })
            below.transitionFactor = Qt.binding(function () {
                return page.width > 0 ? Math.min(1, Math.max(0, page.x / page.width)) : 0
            })
        }
    }

    onReleased: mouse => {
        if (!dragging) {
            mouse.accepted = false
            return
        }
        dragging = false
        var below = _pageBelow
        if (below)
            below.xOffset = below.xOffset
        var toWidth = velocity.timeUntil(page.width)
        var toZero = velocity.timeUntil(0)
        var popFlick = _isFlick(toWidth)
        var cancelFlick = _isFlick(toZero)
        if (popFlick || (!cancelFlick && page.x > cancelThreshold * page.width)) {
            var event = { accepted: true }
            page.willPop(event)
            if (!event.accepted) {
                _startCancel()
                return
            }
            if (below) {
                page.transitionFactor = below.transitionFactor - 1
                below.transitionFactor = 0
                _pageBelow = null
            }
            navigationStack.pop()
        } else {
            _startCancel()
        }
    }

    onCanceled: {
        if (dragging) {
            dragging = false
            if (_pageBelow)
                _pageBelow.xOffset = _pageBelow.xOffset
            _startCancel()
        }
    }

    function _startCancel() {
        cancelGestureAnim.from = page.x
        cancelGestureAnim.to = 0
        var duration = page.width > 0
                ? Math.abs(page.x) / page.width * Theme.stackViewTransitionDuration * 0.5 : 0
        cancelGestureAnim.duration = isNaN(duration) ? 0 : duration
        cancelGestureAnim.start()
    }

    VelocityMeasurement {
        id: velocity

        target: handler.page
        property: "x"
        enabled: handler.drag.active
    }

    NumberAnimation {
        id: cancelGestureAnim

        target: handler.page
        property: "x"
        onStopped: {
            var below = handler._pageBelow
            if (below) {
                below.transitionFactor = 0
                below.xOffset = 0
                handler._pageBelow = null
            }
        }
    }

    readonly property bool _cancelRunning: cancelGestureAnim.running
}
