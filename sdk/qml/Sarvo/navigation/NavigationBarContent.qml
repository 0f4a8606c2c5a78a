import QtQuick
import "../styles"
import "../styles/effects"

// One layer of a navigation bar's slots: left (back button or left item), title and right.
// The bar holds two: the current page's items and, during transitions, the previous page's.
Item {
    id: content

    property bool backButtonVisible: false
    property real defaultBarItemPadding: 0
    property bool titleAlignLeft: false
    property int titleAlignBottom: 0
    property real titleLeftMargin: 0
    property real titleBottomMargin: 0
    property Item leftBarItem: null
    property Item rightBarItem: null
    property Item titleItem: null
    property var navigationBar: parent
    // The stack whose document created the bar; bars outside a stack have none.
    property var navigationStack: typeof navStack !== "undefined" ? navStack : null
    property real titleItemTranslationX: 0
    property Component backButtonItem: null
    readonly property bool backButtonItemPressed: backButton.mouseArea.pressed
                                                  || titleMouseArea.pressed
    property ButtonBarItem backButton: backButtonInstance
    property alias titleItemContainer: titleItemContainer
    property alias rightItem: rightItem
    property alias leftItem: leftItem

    function dp(value) {
        var application = typeof getApplication === "function" ? getApplication() : null
        return application ? application.dp(value) : value
    }

    function _goBack() {
        if (navigationStack)
            navigationStack.pop()
    }

    function _scheduleUpdate() {
        if (!titleItemContainer.currentlyBeingDestructed)
            Qt.callLater(titleItemContainer.updateWidth) // qmllint disable type
    }

    function _updateNow() {
        titleItemContainer.updateWidth()
    }

    onBackButtonVisibleChanged: _updateNow()
    onDefaultBarItemPaddingChanged: _updateNow()
    onTitleAlignLeftChanged: _updateNow()
    onTitleAlignBottomChanged: _updateNow()
    onTitleLeftMarginChanged: _updateNow()
    onTitleBottomMarginChanged: _updateNow()
    onBackButtonChanged: _updateNow()
    onLeftBarItemChanged: _updateNow()
    onRightBarItemChanged: _updateNow()
    onTitleItemChanged: _updateNow()
    onWidthChanged: _scheduleUpdate()
    onTitleItemTranslationXChanged: _scheduleUpdate()

    Item {
        id: leftItem

        x: 0
        height: content.height
        width: children.length > 0 && children[0].visible ? children[0].width : 0
        children: content.backButtonVisible ? [content.backButton]
                : content.leftBarItem ? [content.leftBarItem] : []
        onWidthChanged: content._scheduleUpdate()
    }

    Item {
        id: titleItemContainer

        property bool currentlyBeingDestructed: false

        height: content.titleItem ? content.titleItem.height : 0
        y: content.titleAlignBottom !== 0
           ? content.height - height - content.dp(content.titleBottomMargin)
           : (content.height - height) / 2
        children: content.titleItem ? [content.titleItem] : []

        function updateWidth() {
            if (currentlyBeingDestructed)
                return
            var title = content.titleItem
            var hasLeft = leftItem.width > 0
            var right = content.rightBarItem
            var rowUsed = !!right && right.objectName === "_NavigationBarRow"
                    && !!right.showMoreButton // qmllint disable type
            var padding = content.dp(content.defaultBarItemPadding)
            var rightWidth = rightItem.width > 0 ? rightItem.width : padding
            var contentWidth = 0
            if (title) {
                if (title.objectName === "_DefaultTitleItem")
                    contentWidth = title.implicitWidth
                else
                    contentWidth = width > 0 ? title.implicitWidth : title.width
            }
            var leftWidth
            var maxWidth
            var newWidth
            if (content.titleAlignLeft) {
                leftWidth = hasLeft ? leftItem.width + content.dp(content.titleLeftMargin)
                                    : padding
                maxWidth = content.width - leftWidth - rightWidth
                newWidth = contentWidth < maxWidth || rowUsed ? contentWidth : maxWidth
                width = newWidth
                x = leftWidth
            } else {
                leftWidth = hasLeft ? leftItem.width : padding
                maxWidth = content.width - 2 * Math.max(leftWidth, rightWidth)
                newWidth = contentWidth < maxWidth || rowUsed ? contentWidth : maxWidth
                width = newWidth
                x = (content.width - newWidth) / 2 + content.titleItemTranslationX * 0.5
            }
        }

        Component.onDestruction: currentlyBeingDestructed = true
    }

    // The title's width follows the container, so both its widths are watched.
    Connections {
        target: titleItemContainer.currentlyBeingDestructed ? null : content.titleItem
        ignoreUnknownSignals: true
        function onWidthChanged() { content._scheduleUpdate() }
        function onImplicitWidthChanged() { content._scheduleUpdate() }
    }

    MouseArea {
        id: titleMouseArea

        x: titleItemContainer.x
        y: titleItemContainer.y
        width: titleItemContainer.width
        height: titleItemContainer.height
        enabled: content.backButtonVisible && Theme.isAndroid
        onClicked: content._goBack()
    }

    Item {
        id: rightItem

        readonly property real availableWidth: content.titleAlignLeft
                                               ? content.width - titleItemContainer.x
                                                 - titleItemContainer.width
                                               : (content.width - titleItemContainer.width) * 0.5

        anchors.right: parent.right
        height: content.height
        width: children.length > 0 && children[0].visible ? children[0].width : 0
        visible: children.length > 0
        children: content.rightBarItem ? [content.rightBarItem] : []
        onWidthChanged: content._scheduleUpdate()
    }

    // Declared here, so the layer is its first parent until the left slot takes it: it must
    // not be drawn there, nor anywhere while the page has no way back.
    ButtonBarItem {
        id: backButtonInstance

        parent: null
        visible: content.backButtonVisible
        enabled: content.backButtonVisible
        overridePressedState: titleMouseArea.pressed
        contentItem: content.backButtonItem // qmllint disable type
                     ? content.backButtonItem.createObject(backButtonInstance) : null
        onClicked: content._goBack()
    }

    Component.onCompleted: {
        titleItemContainer.children = Qt.binding(function () { // qmllint disable property
            return content.titleItem ? [content.titleItem] : []
        })
        rightItem.children = Qt.binding(function () {
            return content.rightBarItem ? [content.rightBarItem] : []
        })
        titleItemContainer.updateWidth()
    }

    Component.onDestruction: titleItemContainer.currentlyBeingDestructed = true
}
