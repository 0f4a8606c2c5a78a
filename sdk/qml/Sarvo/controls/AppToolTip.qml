import QtQuick
import Qt5Compat.GraphicalEffects
import "../styles"

// Points the user at one item: the window is dimmed except for a soft spotlight around the
// target, and a bubble with an arrow next to it holds a text or custom content. A new target
// of an open tool tip lets the spotlight glide there while the bubble closes and reopens
// beside it, which is how guided tours are built.
AppOverlay {
    id: toolTip

    // Public interface
    property Item target: null
    property string text: ""
    property real highlightSpread: 6
    property Gradient highlightGradient: Gradient {
        GradientStop { position: 0; color: "black" }
        GradientStop { position: 0.1; color: "black" }
        GradientStop { position: 0.15; color: Qt.rgba(0, 0, 0, 0.6) }
        GradientStop { position: 0.5; color: "transparent" }
    }
    property bool hideBubble: false
    property color color: Theme.tintColor
    property real radius: dp(4)
    property real arrowSize: dp(8)
    property color textColor: Theme.backgroundColor
    property real textSize: sp(16)
    property real horizontalMargin: dp(2)
    property real verticalMargin: 0
    property real horizontalPadding: dp(Theme.contentPadding)
    property real verticalPadding: dp(Theme.contentPadding)
    readonly property real maximumContentWidth: contentItem.width - 2 * horizontalPadding
                                                - 2 * horizontalMargin
    property Component contentComponent: Component {
        AppText {
            width: Math.min(implicitWidth, toolTip.maximumContentWidth)
            height: implicitHeight
            anchors.centerIn: parent
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: toolTip.textSize
            color: toolTip.textColor
            // Taken once: a shown bubble keeps its text while the next one is prepared.
            Component.onCompleted: text = toolTip.text
        }
    }

    backgroundColor: Qt.rgba(0, 0, 0, 0.25)
    animationDuration: 200
    backgroundAnimationDuration: 200

    openAnimation: NumberAnimation {
        target: toolTip.item
        property: "tooltipScale"
        from: 0
        to: 1
        duration: toolTip.animationDuration
        easing.type: Easing.OutBack
        easing.overshoot: 0.9
    }

    closeAnimation: NumberAnimation {
        target: toolTip.item
        property: "tooltipScale"
        to: 0
        duration: toolTip.animationDuration
        easing.type: Easing.InBack
        easing.overshoot: 0.9
    }

    backgroundItem: Item {
        id: highlightBackgroundItem

        anchors.fill: parent

        Rectangle {
            id: backgroundRect

            anchors.fill: parent
            color: toolTip.backgroundColor
            visible: false
        }

        Item {
            id: mask

            anchors.fill: parent
            visible: false

            RadialGradient {
                id: maskLocalItem

                property rect newMaskRect: Qt.rect(0, 0, 0, 0)

                width: 0
                height: 0
                gradient: toolTip.highlightGradient
            }
        }

        OpacityMask {
            anchors.fill: parent
            source: backgroundRect
            maskSource: mask
            invert: true
        }
    }

    sourceItem: Component {
        Item {
            id: itemInstance

            property point localAppCenter
            property rect localTargetRect
            property real horizontalMargin
            property real verticalMargin
            property real horizontalPadding
            property real verticalPadding
            property Item contentItemInstance: null
            property real tooltipScale: 1

            readonly property real _areaWidth: parent ? parent.width : 0
            readonly property real _areaHeight: parent ? parent.height : 0
            readonly property bool alignRight: localTargetRect.x + localTargetRect.width / 2
                                               > localAppCenter.x
            readonly property bool alignOnTop: localTargetRect.y + localTargetRect.height / 2
                                               > localAppCenter.y - _areaHeight / 6
            readonly property real alignCenterX: localTargetRect.x
                                                 - (width - localTargetRect.width) / 2
            readonly property bool targetIsBigger: localTargetRect.width > width
            readonly property bool alignCenter: targetIsBigger
                                                || (!alignRight && alignCenterX > 0)
                                                || (alignRight
                                                    && alignCenterX + width < _areaWidth)
            readonly property real alignLeftX: Math.max(0, localTargetRect.x + width > _areaWidth
                                                           ? 0 : localTargetRect.x)
            readonly property real alignRightX: Math.max(0, Math.min(_areaWidth - width,
                                                                     localTargetRect.x
                                                                     + localTargetRect.width
                                                                     - width))
            readonly property real alignTopY: localTargetRect.y - height
            readonly property real alignBottomY: localTargetRect.y + localTargetRect.height
            property alias bubbleItem: bubbleItem
            property alias arrowItem: arrowItem

            width: bubbleItem.width + 2 * horizontalMargin
            height: bubbleItem.height + 2 * verticalMargin
            x: alignCenter ? alignCenterX : alignRight ? alignRightX : alignLeftX
            y: alignOnTop ? alignTopY : alignBottomY

            transform: Scale {
                origin.x: arrowItem.x + toolTip.arrowSize / 2 + itemInstance.horizontalMargin
                origin.y: itemInstance.alignOnTop
                          ? itemInstance.height - itemInstance.verticalMargin
                          : itemInstance.verticalMargin
                xScale: itemInstance.tooltipScale
                yScale: itemInstance.tooltipScale
            }

            Component.onCompleted: {
                horizontalMargin = toolTip.horizontalMargin
                verticalMargin = toolTip.verticalMargin
                horizontalPadding = toolTip.horizontalPadding
                verticalPadding = toolTip.verticalPadding
                var target = toolTip.target
                if (!target)
                    return
                var area = toolTip.contentItem
                localAppCenter = Qt.point(area.width / 2, area.height / 2)
                localTargetRect = area.mapFromItem(target, 0, 0, target.width, target.height)
                contentItemInstance = toolTip.contentComponent
                        ? toolTip.contentComponent.createObject(bubbleContent) : null
            }

            Connections {
                target: toolTip

                function onItemWillDestroy() {
                    if (itemInstance.contentItemInstance) {
                        itemInstance.contentItemInstance.destroy()
                        itemInstance.contentItemInstance = null
                    }
                }
            }

            Item {
                id: bubbleItem

                function resize() {
                    width = bubbleContent.childrenRect.width + 2 * itemInstance.horizontalPadding
                    height = bubbleContent.childrenRect.height + 2 * itemInstance.verticalPadding
                }

                anchors.centerIn: parent
                anchors.verticalCenterOffset: itemInstance.alignOnTop ? -toolTip.arrowSize / 2
                                                                      : toolTip.arrowSize / 2

                Component.onCompleted: resize()

                Rectangle {
                    anchors.fill: parent
                    color: toolTip.color
                    radius: toolTip.radius
                    visible: !toolTip.hideBubble
                }

                Rectangle {
                    id: arrowItem

                    x: itemInstance.localTargetRect.x + itemInstance.localTargetRect.width / 2
                       - itemInstance.x - toolTip.arrowSize / 2
                    y: itemInstance.alignOnTop ? bubbleItem.height - toolTip.arrowSize / 2 - dp(2)
                                               : -toolTip.arrowSize / 2 + dp(2)
                    width: toolTip.arrowSize
                    height: toolTip.arrowSize
                    rotation: 45
                    color: toolTip.color
                    visible: !toolTip.hideBubble
                }

                Item {
                    id: bubbleContent

                    anchors.fill: parent
                    onChildrenRectChanged: Qt.callLater(bubbleItem.resize) // qmllint disable type
                }
            }
        }
    }

    // Internals
    function updateMaskPosition() {
        if (backgroundItem !== highlightBackgroundItem || isClosing)
            return
        var area = target ? mapFromItem(target, 0, 0, target.width, target.height)
                          : Qt.rect(0, 0, 0, 0)
        var spotWidth = area.width * highlightSpread
        var spotHeight = area.height * highlightSpread
        if (spotWidth > spotHeight)
            spotHeight = Math.max(spotHeight, spotWidth / 2)
        else
            spotWidth = Math.max(spotWidth, spotHeight / 2)
        var spot = Qt.rect(area.x + (area.width - spotWidth) / 2,
                           area.y + (area.height - spotHeight) / 2, spotWidth, spotHeight)
        if (updateMaskConnection.doBackgroundAnimation || isOpen || maskAnimation.running) {
            maskAnimation.animationDuration = isOpen ? 1.5 * backgroundAnimationDuration
                                                     : backgroundAnimationDuration
            maskLocalItem.newMaskRect = spot
            maskAnimation.restart()
        } else {
            maskLocalItem.x = spot.x
            maskLocalItem.y = spot.y
            maskLocalItem.width = spot.width
            maskLocalItem.height = spot.height
        }
    }

    function reopenOnSizeOrTargetChange() {
        if (isOpen && !isClosing && !reopenConnection.reOpen) {
            reopenConnection.reOpen = true
            close(true)
        }
    }

    function _targetOrSizeChanged() {
        if (isOpen)
            Qt.callLater(reopenOnSizeOrTargetChange) // qmllint disable type
    }

    onTargetChanged: {
        Qt.callLater(updateMaskPosition) // qmllint disable type
        _targetOrSizeChanged()
    }
    onWidthChanged: _targetOrSizeChanged()
    onHeightChanged: _targetOrSizeChanged()
    onOpening: Qt.callLater(updateMaskPosition) // qmllint disable type

    Connections {
        id: updateMaskConnection

        property bool doBackgroundAnimation: false

        target: toolTip

        function onClosing(keepBackground) {
            updateMaskConnection.doBackgroundAnimation = keepBackground
        }
    }

    Connections {
        id: reopenConnection

        property bool reOpen: false

        target: toolTip

        function onClosed() {
            if (reopenConnection.reOpen)
                reOpenTimer.restart()
        }
    }

    Timer {
        id: reOpenTimer

        interval: 50
        onTriggered: {
            reopenConnection.reOpen = false
            toolTip.open()
        }
    }

    ParallelAnimation {
        id: maskAnimation

        property real animationDuration: toolTip.backgroundAnimationDuration

        NumberAnimation {
            target: maskLocalItem
            property: "x"
            to: maskLocalItem.newMaskRect.x
            duration: maskAnimation.animationDuration
            easing.type: Easing.InOutCubic
        }
        NumberAnimation {
            target: maskLocalItem
            property: "y"
            to: maskLocalItem.newMaskRect.y
            duration: maskAnimation.animationDuration
            easing.type: Easing.InOutCubic
        }
        NumberAnimation {
            target: maskLocalItem
            property: "width"
            to: maskLocalItem.newMaskRect.width
            duration: maskAnimation.animationDuration
            easing.type: Easing.InOutCubic
        }
        NumberAnimation {
            target: maskLocalItem
            property: "height"
            to: maskLocalItem.newMaskRect.height
            duration: maskAnimation.animationDuration
            easing.type: Easing.InOutCubic
        }
    }
}
