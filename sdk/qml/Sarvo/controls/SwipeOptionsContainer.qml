import QtQuick

// Wraps one row and lets the user drag it sideways to reveal an option on its left or right.
// On release the row snaps open by the option's width or slides back; inside an AppListView
// a press on another row closes it.
Item {
    id: container

    property Item leftOption: null
    property Item rightOption: null
    property bool overshoot: true
    readonly property bool isLeft: currentSwipeX > 0
    readonly property bool isRight: currentSwipeX < 0
    // The single item declared inside the container. Non-visual objects may be declared
    // beside it (components of option rows, connections); they are kept but not shown.
    property Item content: null
    default property list<QtObject> contentData

    signal leftOptionShown
    signal rightOptionShown

    function hideOptions() {
        dragArea.x = 0
    }

    function showRightOption() {
        dragArea.x = -swipeMaxRight
    }

    function showLeftOption() {
        dragArea.x = swipeMaxLeft
    }

    readonly property real swipeMaxLeft: leftOption ? leftOption.width : 0
    readonly property real swipeMaxRight: rightOption ? rightOption.width : 0
    readonly property bool isSwiping: dragArea.drag.active
    readonly property bool isSwipingLeft: isSwiping && isLeft
    readonly property bool isSwipingRight: isSwiping && isRight
    readonly property real targetX: isSwipingLeft ? swipeMaxLeft
                                                  : isSwipingRight ? -swipeMaxRight : 0
    readonly property real currentSwipeMax: Math.abs(targetX)
    readonly property real currentSwipeX: dragArea.x
    readonly property real currentSwipeDistance: Math.abs(currentSwipeX)
    readonly property bool willSnap: currentSwipeDistance > currentSwipeMax / 2
    readonly property bool isSnapped: currentSwipeX !== 0 && !isSwiping
    readonly property real defaultX: willSnap ? targetX : 0
    // Every parent on the way up is read, so the list is found again whenever the row is
    // moved, for example when a view parents its delegate.
    readonly property Item listView: _findListView(parent)

    function _findListView(item) {
        for (var current = item; current; current = current.parent) {
            if (current.objectName === "_AppListView")
                return current
        }
        return null
    }

    width: parent ? parent.width : 0
    implicitHeight: content ? content.height : 0
    height: implicitHeight

    Component.onCompleted: {
        if (content)
            return
        for (var i = 0; i < contentData.length; ++i) {
            var declared = contentData[i]
            if (declared && declared.childrenRect !== undefined) {
                content = declared
                return
            }
        }
    }

    onContentChanged: {
        if (content)
            content.parent = contentContainer
    }
    onLeftOptionChanged: {
        if (leftOption)
            leftOption.parent = leftContainer
    }
    onRightOptionChanged: {
        if (rightOption)
            rightOption.parent = rightContainer
    }

    Item {
        id: leftContainer

        anchors.right: dragArea.left
        anchors.rightMargin: Math.max(0, container.currentSwipeX - container.swipeMaxLeft)
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: container.swipeMaxLeft
    }

    MouseArea {
        id: dragArea

        // The release handler runs while the drag is still active and `x` still holds the
        // position at release.
        function stopDrag() {
            x = container.defaultX
            if (container.isRight)
                container.rightOptionShown()
            else if (container.isLeft)
                container.leftOptionShown()
        }

        width: container.width
        height: container.height
        drag.target: dragArea
        drag.axis: Drag.XAxis
        drag.filterChildren: true
        drag.minimumX: container.rightOption ? (container.overshoot ? -contentContainer.width
                                                                    : -container.swipeMaxRight)
                                             : 0
        drag.maximumX: container.leftOption ? (container.overshoot ? contentContainer.width
                                                                   : container.swipeMaxLeft)
                                            : 0
        propagateComposedEvents: false

        onPressed: {
            if (container.listView)
                container.listView.swipeGestureStarting(container) // qmllint disable type
        }
        onReleased: stopDrag()

        // Only assignments from code animate: the drag moves the row directly.
        Behavior on x {
            PropertyAnimation { duration: 250; easing.type: Easing.InQuad }
        }

        Item {
            id: contentContainer

            width: dragArea.width
            height: dragArea.height
            // A tap on an open row closes it instead of reaching the row's content.
            enabled: !container.isSnapped
        }
    }

    Item {
        id: rightContainer

        anchors.left: dragArea.right
        anchors.leftMargin: Math.max(0, container.currentSwipeDistance - container.swipeMaxRight)
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: container.swipeMaxRight
    }

    Connections {
        target: container.listView
        ignoreUnknownSignals: true

        function onSwipeGestureStarting(source) {
            if (source !== container)
                container.hideOptions()
        }
    }
}
