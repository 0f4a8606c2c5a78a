import QtQuick
import "../styles"
import "../navigation"

// One screen of content. Pushed onto a navigation stack, it shows its title and bar items in
// the stack's bar, moves with the stack's transitions and is told when it is pushed, popped,
// shown and hidden; on its own it only keeps its content inside the safe area.
MouseArea {
    id: page

    objectName: "_Page"

    property string title: ""
    property alias backgroundColor: bg.color
    property bool tabBarHidden: false
    readonly property Item navigationStack: actualNavigationStack ? actualNavigationStack
                                                                  : findParentNavStack(parent)
    property Item leftBarItem: null
    property Item titleItem: _defaultTitleItem
    property Item rightBarItem: null
    property bool navigationBarHidden: false
    property real navigationBarTranslucency: 0.0
    property bool backNavigationEnabled: true
    property bool backSwipeEnabled: true
    readonly property bool canNavigateBack: (isLeftCol && depth > 0)
                                            || (!!actualNavigationStack
                                                && depth > (actualNavigationStack.splitViewActive
                                                            ? actualNavigationStack.leftColumnIndex + 1
                                                            : 0))
    readonly property bool isCurrentStackPage: _internalIsCurrentStackPage
    property bool useSafeArea: true
    readonly property alias safeArea: safeAreaItem
    property alias contentPaddingAnchorItem: contentPaddingAnchorItem
    property int preferredScreenOrientation: -1

    signal pushed
    signal popped
    signal willPop(var event)
    signal appeared
    signal disappeared

    // Set and read by the stack, the bar, the transitions and the navigation.
    readonly property Item _contentContainer: safeAreaContainer
    property var actualNavigationStack: null
    property bool _internalIsCurrentStackPage: false
    property int depth: 0
    readonly property bool isLeftCol: !!actualNavigationStack && actualNavigationStack.splitView
                                      && depth === actualNavigationStack.leftColumnIndex
    readonly property Item navigationBar: !actualNavigationStack ? null
                                          : isLeftCol && actualNavigationStack.splitViewActive
                                            ? actualNavigationStack.leftColumnBar
                                            : actualNavigationStack.navigationBar
    readonly property bool hasTabs: _hasTabs(safeAreaContainer.children)
    readonly property int visibleDepth: !!actualNavigationStack
                                        && (actualNavigationStack.transitioning
                                            || (!!actualNavigationStack.currentPage
                                                && !!actualNavigationStack.currentPage.dragging))
                                        ? 2 : 1
    readonly property int dragging: backGestureHandler.dragging ? 1 : 0
    readonly property bool visibilityValue: {
        var stack = actualNavigationStack
        if (!stack)
            return true
        if (parent !== stack._stackView)
            return false
        if (isLeftCol)
            return true
        return depth >= stack.depth - visibleDepth && (depth < stack.depth || stack.transitioning)
    }
    readonly property real widthValue: isLeftCol ? actualNavigationStack.leftColumnWidth
                                                 : parent ? parent.width : 0
    readonly property real heightValue: parent ? parent.height - yValue : 0
    property real xValue: isLeftCol ? -actualNavigationStack.leftColumnWidth : 0
    property real yValue: !navigationBar || navigationBarHidden ? tabNavigationOffset
                          : navigationBarTranslucency > 0 ? 0
                          : navigationBar.height + tabNavigationOffset
    property real xOffset: 0
    property real yOffset: 0
    property real tabNavigationOffset: 0
    property real transitionFactor: 0
    property int previousScreenOrientation: -1

    property Item _defaultTitleItem: Text {
        id: defaultTitleItem

        objectName: "_DefaultTitleItem"
        text: page.title
        width: parent ? parent.width : implicitWidth
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.navigationBar.titleColor
        font.family: Theme.navigationBar.titleTextFont
        font.bold: Theme.navigationBar.titleTextBold
        font.pixelSize: page._dp(Theme.navigationBar.titleTextSize)
    }

    function findParentNavStack(item) {
        while (item && item.objectName !== "_NavigationStack")
            item = item.parent
        return item ? item : null
    }

    function updateX() {
        x = Qt.binding(function () { return page.xValue + page.xOffset })
    }

    function updateY() {
        y = Qt.binding(function () { return page.yValue + page.yOffset })
    }

    function _hasTabs(items) {
        for (var i = 0; i < items.length; ++i) {
            var name = items[i].objectName
            if (name === "_TabControl" || name === "_Navigation" || name === "_AppTabBar")
                return true
        }
        return false
    }

    // Content goes into the safe-area container one child at a time: a default-property alias
    // would break web views.
    function _moveContent() {
        var items = []
        for (var i = 0; i < children.length; ++i) {
            var child = children[i]
            if (child !== bg && child !== shadow && child !== backGestureHandler)
                items.push(child) // qmllint disable type
        }
        for (var j = 0; j < items.length; ++j)
            items[j].parent = safeAreaContainer
    }

    function _updateVisible() {
        visible = Qt.binding(function () { return page.visibilityValue })
    }

    function _xFollowsGesture() {
        return backGestureHandler.dragging || backGestureHandler._cancelRunning
    }

    // Bindings re-evaluate while the window is torn down, when its dp() is gone.
    function _dp(value) {
        var application = typeof getApplication === "function" ? getApplication() : null
        return application ? application.dp(value) : value
    }

    function _nativeUtilsAvailable() {
        return typeof nativeUtils !== "undefined" && nativeUtils !== null
    }

    function _appIsTornDown() {
        return typeof _appIsDestructing === "boolean" && _appIsDestructing
    }

    width: widthValue
    height: heightValue
    x: xValue + xOffset
    y: yValue + yOffset
    z: isLeftCol ? 1 : 0
    visible: visibilityValue
    enabled: !actualNavigationStack || actualNavigationStack.currentPage === page

    onClicked: forceActiveFocus()
    onChildrenChanged: _moveContent()
    onHeightChanged: height = Qt.binding(function () { return page.heightValue })
    onWidthChanged: width = Qt.binding(function () { return page.widthValue })
    onYChanged: updateY()
    onYOffsetChanged: updateY()
    onYValueChanged: updateY()
    onXChanged: {
        if (!_xFollowsGesture())
            updateX()
    }
    onXOffsetChanged: {
        if (!_xFollowsGesture())
            updateX()
    }
    onIsLeftColChanged: {
        if (!_xFollowsGesture())
            updateX()
    }
    onVisibleChanged: {
        if (actualNavigationStack)
            _updateVisible()
        if (visible)
            safeAreaItem.requestInsets()
    }
    onVisibilityValueChanged: {
        if (actualNavigationStack && visibilityValue !== visible)
            _updateVisible()
    }
    onWidthValueChanged: {
        if (visible)
            safeAreaItem.requestInsets()
    }
    onHeightValueChanged: {
        if (visible)
            safeAreaItem.requestInsets()
    }
    onIsCurrentStackPageChanged: {
        if (preferredScreenOrientation !== -1 && _nativeUtilsAvailable()) {
            if (isCurrentStackPage) {
                previousScreenOrientation = nativeUtils.preferredScreenOrientation
                nativeUtils.preferredScreenOrientation = preferredScreenOrientation
            } else {
                nativeUtils.preferredScreenOrientation = previousScreenOrientation
            }
        }
        if (isCurrentStackPage)
            appeared()
        else
            disappeared()
    }

    Component.onDestruction: {
        var stack = navigationStack
        if (!stack || stack.currentPage !== page || _appIsTornDown()) // qmllint disable type
            return
        if (stack.depth > 1)
            stack.pop()
        else
            stack._stackView.clear()
    }

    Rectangle {
        id: bg

        width: page.widthValue
        height: page.heightValue
        color: Theme.backgroundColor
    }

    Rectangle {
        id: shadow

        readonly property real internalFactor: {
            var stack = page.actualNavigationStack
            if (!stack)
                return 0
            var share = page.width > 0 ? Math.min(1, Math.max(0, Math.abs(page.x) / page.width))
                                       : 0
            if (stack.transitioning && stack.currentPage === page)
                return share
            return 1 - share
        }

        width: page.heightValue
        height: page._dp(10)
        rotation: 90
        transformOrigin: Item.TopLeft
        visible: backGestureHandler.enabled
                 || (!!page.actualNavigationStack && page.actualNavigationStack.transitioning
                     && (page.actualNavigationStack.previousPage === page
                         || page.actualNavigationStack.currentPage === page))
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, shadow.internalFactor * 0.25) }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }

    IosBackGestureHandler {
        id: backGestureHandler

        width: page.widthValue
        height: page.heightValue

        Item {
            id: safeAreaContainer

            property alias safeArea: safeAreaItem
            property alias contentPaddingAnchorItem: contentPaddingAnchorItem

            anchors.fill: parent
            anchors.topMargin: page.useSafeArea ? safeAreaItem.insets.top : 0
            anchors.leftMargin: page.useSafeArea ? safeAreaItem.insets.left : 0
            anchors.rightMargin: page.useSafeArea ? safeAreaItem.insets.right : 0

            Item {
                id: safeAreaItem

                property var insets: ({ top: 0, bottom: 0, left: 0, right: 0 })

                anchors.fill: parent
                anchors.topMargin: page.useSafeArea ? 0 : insets.top
                anchors.leftMargin: page.useSafeArea ? 0 : insets.left
                anchors.rightMargin: page.useSafeArea ? 0 : insets.right
                anchors.bottomMargin: insets.bottom

                function findParentPage(item) {
                    while (item && item.objectName !== "_Page")
                        item = item.parent
                    return item ? item : null
                }

                function requestInsets() {
                    Qt.callLater(setPageInsets) // qmllint disable type
                }

                function setPageInsets() {
                    if (!page._nativeUtilsAvailable() || typeof getApplication !== "function")
                        return
                    var application = getApplication()
                    if (!application || !application.contentItem)
                        return
                    var safeInsets = nativeUtils.safeAreaInsets
                    var mainContentItem = application.contentItem
                    var parentPage = findParentPage(page.parent)
                    var topLeft
                    var bottomRight
                    if (!page.actualNavigationStack && parentPage && page.navigationStack) {
                        topLeft = page.mapToItem(mainContentItem, -parentPage.x,
                                                 -parentPage.yOffset)
                        bottomRight = page.mapToItem(mainContentItem,
                                                     page.widthValue - parentPage.x,
                                                     page.heightValue - parentPage.yOffset)
                    } else if (page.isLeftCol) {
                        topLeft = page.mapToItem(mainContentItem, 0, -page.yOffset)
                        bottomRight = page.mapToItem(mainContentItem, page.widthValue,
                                                     page.heightValue - page.yOffset)
                    } else {
                        topLeft = page.mapToItem(mainContentItem, -page.x, -page.yOffset)
                        bottomRight = page.mapToItem(mainContentItem, page.widthValue - page.x,
                                                     page.heightValue - page.yOffset)
                    }
                    var rightDistance = mainContentItem.width - bottomRight.x
                    var bottomDistance = mainContentItem.height - bottomRight.y
                    insets = {
                        left: topLeft.x < safeInsets.left ? safeInsets.left - topLeft.x : 0,
                        top: topLeft.y < safeInsets.top ? safeInsets.top - topLeft.y : 0,
                        right: rightDistance < safeInsets.right
                               ? safeInsets.right - rightDistance : 0,
                        bottom: bottomDistance < safeInsets.bottom
                                ? safeInsets.bottom - bottomDistance : 0
                    }
                }

                Component.onCompleted: setPageInsets()

                Connections {
                    target: page._nativeUtilsAvailable() ? nativeUtils : null
                    function onSafeAreaInsetsChanged() { safeAreaItem.requestInsets() }
                    function onScreenOrientationChanged() { safeAreaItem.requestInsets() }
                }
            }
        }
    }

    Item {
        id: contentPaddingAnchorItem

        anchors.fill: parent
        anchors.leftMargin: page._dp(Theme.contentPadding)
        anchors.rightMargin: page._dp(Theme.contentPadding)
        anchors.topMargin: page._dp(Theme.contentPadding)
        anchors.bottomMargin: page.useSafeArea && Theme._nativeUtilsAvailable
                              ? Math.max(nativeUtils.safeAreaInsets.bottom,
                                         page._dp(Theme.contentPadding))
                              : page._dp(Theme.contentPadding)
    }

    Connections {
        target: backGestureHandler
        function on_CancelRunningChanged() {
            if (!backGestureHandler._cancelRunning && !backGestureHandler.dragging)
                page.updateX()
        }
    }
}
