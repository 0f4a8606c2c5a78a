import QtQuick
import "../styles"
import "../utils"

// A thin bar at the right edge that shows where a flickable is scrolled to. It shows while
// the content moves, fades out shortly after and shrinks while the content is overscrolled.
Rectangle {
    id: indicator

    property Flickable flickable: parent as Flickable
    property real minHeight: Theme.isAndroid ? dp(16) : dp(32)
    property real verticalOffset: dp(2)

    readonly property real _heightRatio: flickable ? flickable.visibleArea.heightRatio : 1
    readonly property bool _overscrolledTop: !!flickable && flickable.contentY < flickable.originY
    readonly property bool _overscrolledBottom: !!flickable
                                                && flickable.contentY + flickable.height
                                                   > flickable.originY + flickable.contentHeight
    readonly property real _overscrollLimit: dp(50)
    readonly property real _overscrollFactor: {
        if (_overscrolledTop)
            return 1 + (flickable.contentY - flickable.originY) / _overscrollLimit
        if (_overscrolledBottom)
            return 1 - (flickable.contentY + flickable.height - flickable.originY
                        - flickable.contentHeight) / _overscrollLimit
        return 1
    }
    readonly property real _targetBarLength: Math.max(minHeight, flickable
                                                      ? _heightRatio * flickable.height - dp(4)
                                                      : 0)
    // Taken from the target only when a scroll starts, so the bar does not jump while the
    // content grows under a moving finger.
    property real _currentBarLength: 0
    property real _scrollPosition: 0
    readonly property bool _shown: !!flickable && _heightRatio < 1
                                   && velocity.currentVelocity !== 0

    color: Theme.scrollbarColor
    width: Theme.isAndroid ? dp(4) : dp(3)
    radius: Theme.isAndroid ? 0 : width
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: dp(2)
    height: Math.max(2 * width, _currentBarLength * _overscrollFactor)
    y: !flickable ? verticalOffset
                  : _overscrolledTop ? verticalOffset
                  : _overscrolledBottom ? flickable.height - height - verticalOffset
                  : _scrollPosition + verticalOffset
    opacity: 0
    visible: opacity > 0

    // Follows the content only in the direction it moves, so the bar does not wobble back
    // while the position and the velocity disagree for a frame.
    function _updateScrollPosition() {
        if (!flickable)
            return
        var h = flickable.height - 2 * verticalOffset
        var position = Math.max(0, Math.min(flickable.visibleArea.yPosition * h, h - height))
        if ((position - y) * flickable.verticalVelocity >= 0)
            _scrollPosition = position
    }

    // A fade that begins while the bar shows waits and fades slowly; from hidden it is
    // immediate, so the bar shows at once when scrolling starts.
    function _fadeTo(target) {
        fadeAnimation.stop()
        if (opacity <= 0) {
            opacity = target
            return
        }
        fadeAnimation.to = target
        fadeAnimation.start()
    }

    on_ShownChanged: _fadeTo(_shown ? 1 : 0)

    Behavior on _currentBarLength {
        NumberAnimation { duration: 250; easing.type: Easing.Linear }
    }

    Connections {
        target: indicator.flickable ? indicator.flickable.visibleArea : null

        function onYPositionChanged() {
            indicator._updateScrollPosition()
        }
    }

    VelocityMeasurement {
        id: velocity

        target: indicator.flickable
        property: "contentY"

        onCurrentVelocityChanged: {
            if (currentVelocity !== 0 && !velocity._wasMoving)
                indicator._currentBarLength = indicator._targetBarLength
            velocity._wasMoving = currentVelocity !== 0
        }

        property bool _wasMoving: false
    }

    SequentialAnimation {
        id: fadeAnimation

        property real to: 0

        PauseAnimation { duration: 250 }
        NumberAnimation {
            target: indicator
            property: "opacity"
            to: fadeAnimation.to
            duration: 250
            easing.type: Easing.InOutQuad
        }
    }
}
