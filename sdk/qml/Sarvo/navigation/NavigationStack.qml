import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Sarvo 4.0 as Sarvo
import "../styles"

// A stack of pages with platform transitions, a navigation bar showing the current page's
// title and items, the back key, and on wide screens a left column beside the rest of the
// stack (split view).
Item {
    id: navStack

    objectName: "_NavigationStack"

    property bool splitView: false
    readonly property bool splitViewActive: splitView && visible && depth > leftColumnIndex
    property int leftColumnIndex: 0
    property real leftColumnWidth: Math.min(width / 3, dp(300))
    property var initialPage
    readonly property int depth: stack.depth
    readonly property Item currentPage: stack.currentItem
    readonly property var leftColumnPage: splitViewActive ? getPage(leftColumnIndex) : null
    readonly property string currentTitle: currentPage && currentPage !== leftColumnPage
                                           && currentPage.title !== undefined // qmllint disable type
                                           ? currentPage.title : ""
    readonly property bool canNavigateBack: (splitViewActive && leftColBar.backButtonVisible)
                                            || bar.backButtonVisible
    readonly property NavigationBar navigationBar: bar
    property bool navigationBarShadow: tabNavigationOffset === 0
                                       && !(currentPage && currentPage.hasTabs) // qmllint disable type
    readonly property NavigationBar leftColumnBar: leftColBar
    readonly property bool transitioning: stack.busy
    property var transitionDelegate: Theme.isAndroid ? delegateAndroid
                                      : Theme.isIos ? delegateIos : delegateDefault
    readonly property Item transitionDelegateiOS: delegateIos
    readonly property Item transitionDelegateAndroid: delegateAndroid

    signal pushed(Item page)
    signal popped(Item page)
    signal transitionFinished

    // Set by the navigation, the pages, the back swipe and the tab control.
    property real tabNavigationOffset: 0
    property Item previousPage: null
    readonly property string previousTitle: previousPage && previousPage.title !== undefined // qmllint disable type
                                            ? previousPage.title : ""
    property bool backButtonEnabled: true
    property Item defaultLeftBarItem
    property alias _stackView: stack
    readonly property Item delegateDefault: delegateIos

    function push(source, options) {
        var current = stack.currentItem
        previousPage = current && !(splitViewActive && current === leftColumnPage) ? current
                                                                                  : null
        var page = options !== undefined ? stack.push(source, options) : stack.push(source)
        var newPage = stack.currentItem
        if (newPage && newPage.depth !== undefined) // qmllint disable type
            newPage.depth = stack.depth - 1
        if (previousPage && previousPage._internalIsCurrentStackPage !== undefined)
            previousPage._internalIsCurrentStackPage = false
        if (newPage && newPage._internalIsCurrentStackPage !== undefined)
            newPage._internalIsCurrentStackPage = true
        _announcePushed(newPage)
        pushed(newPage)
    }

    function pop(options) {
        if (depth <= 1)
            return
        var current = stack.currentItem
        var event = { accepted: true }
        if (current && typeof current.willPop === "function") // qmllint disable type
            current.willPop(event)
        if (!event.accepted)
            return false
        previousPage = current === leftColumnPage && options === current ? null : current
        var page = options === undefined ? stack.pop() : stack.pop(options)
        if (!page)
            return
        if (previousPage && previousPage._internalIsCurrentStackPage !== undefined)
            previousPage._internalIsCurrentStackPage = false
        var uncovered = stack.currentItem
        if (uncovered && uncovered._internalIsCurrentStackPage !== undefined)
            uncovered._internalIsCurrentStackPage = true
        _announcePopped(page)
        popped(page)
    }

    function popAllExceptFirst() {
        pop(getPage(leftColumnIndex))
    }

    function popAllExceptFirstAndPush(source, options) {
        pop(getPage(leftColumnIndex))
        push(source, options)
    }

    function clearAndPush(source, options) {
        stack.clear()
        push(source, options)
    }

    function getPage(index, dontLoad) {
        if (index < 0 || index >= stack.depth)
            return null
        return dontLoad === undefined ? stack.get(index) : stack.get(index, dontLoad)
    }

    function contains(page) {
        return stack.find(function (item) { return item === page }) !== null
    }

    function dp(px) {
        var application = typeof getApplication === "function" ? getApplication() : null
        return application ? application.dp(px) : px
    }

    function pushInitialPage() {
        if (stack.depth === 0 && initialPage === undefined) {
            for (var i = 0; i < children.length; ++i) {
                if (children[i].objectName === "_Page") {
                    initialPage = children[i]
                    break
                }
            }
        }
        if (stack.depth === 0 && initialPage !== undefined && initialPage !== null)
            push(initialPage)
    }

    // The stack's own reactions come before any handler from outside.
    function _announcePushed(page) {
        if (!page)
            return
        if (page.actualNavigationStack !== undefined)
            page.actualNavigationStack = navStack
        if (page.objectName === "_Page" && typeof page.pushed === "function")
            page.pushed()
    }

    function _announcePopped(page) {
        if (page && page.objectName === "_Page" && typeof page.popped === "function")
            page.popped()
    }

    // A dialog or viewer opened without a window, or in an item that is hidden, shows
    // nothing and answers no back key: it must not keep the key from the stacks and tabs.
    function _shownOverlay(item) {
        return !!item && !!item.isOpen && !!item.parent && !!item.parent.visible
    }

    function _overlayOpen(application) {
        var viewer = null
        try {
            viewer = Sarvo.PictureViewer.isOpen ? Sarvo.PictureViewer.currentViewer : null
        } catch (e) {
            viewer = null
        }
        var dialogs = application.inputDialogSingleton
        var dialog = dialogs ? dialogs.currentDialog : null
        return _shownOverlay(viewer) || _shownOverlay(dialog)
                || (!!application.modalStack && application.modalStack.length > 0)
    }

    function _handleBackKey(event) {
        if (event.accepted)
            return
        var result = false
        if (!_overlayOpen(getApplication())) {
            var page = currentPage
            var leftPage = leftColumnPage
            if (page && page.backNavigationEnabled && page.canNavigateBack) {
                pop()
                result = true
            } else if (splitViewActive && leftPage && leftPage.backNavigationEnabled
                       && leftPage.canNavigateBack) {
                pop(getPage(leftColumnIndex - 1))
                result = true
            }
            if ((page && page.backNavigationEnabled === false)
                    || (splitViewActive && leftPage && leftPage.backNavigationEnabled === false))
                result = true
        }
        event.accepted = result
    }

    function _backButtonVisible(page) {
        return !!page && !page.leftBarItem
                && (page.backNavigationEnabled === undefined || !!page.backNavigationEnabled)
                && !!page.canNavigateBack
    }

    readonly property Item _barPage: currentPage && currentPage !== leftColumnPage ? currentPage
                                                                                     : null
    readonly property Item _outgoingPage: previousPage && previousPage !== leftColumnPage
                                          ? previousPage : null

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    Layout.alignment: Qt.AlignTop | Qt.AlignBottom

    onChildrenChanged: Qt.callLater(pushInitialPage) // qmllint disable type
    onInitialPageChanged: Qt.callLater(pushInitialPage) // qmllint disable type
    Component.onCompleted: pushInitialPage()

    Connections {
        target: navStack.parent && navStack.parent.visible && navStack.backButtonEnabled
                && typeof getApplication === "function" ? getApplication() : null
        function onBackButtonPressedGlobally(event) { navStack._handleBackKey(event) }
    }

    NavigationBar {
        id: leftColBar

        readonly property Item page: navStack.leftColumnPage

        z: 1
        isLeftColBar: true
        anchors.top: parent.top
        anchors.topMargin: navStack.tabNavigationOffset
        anchors.left: parent.left
        width: navStack.leftColumnWidth
        titleItem: page ? page.titleItem : null // qmllint disable type
        rightBarItem: page && page.rightBarItem ? page.rightBarItem : null // qmllint disable type
        leftBarItem: page && page.leftBarItem ? page.leftBarItem // qmllint disable type
                   : navStack.splitViewActive && navStack.defaultLeftBarItem
                     ? navStack.defaultLeftBarItem : null
        translucency: page && page.navigationBarTranslucency ? page.navigationBarTranslucency // qmllint disable type
                                                             : 0
        backButtonVisible: navStack._backButtonVisible(page)
        visible: navStack.splitViewActive && (!page || !page.navigationBarHidden) // qmllint disable type

        Connections {
            target: leftColBar._content.backButton
            function onClicked() {
                var below = navStack.getPage(navStack.leftColumnIndex - 1)
                if (below)
                    navStack.pop(below)
            }
        }
    }

    Rectangle {
        id: leftColDivider

        x: navStack.leftColumnWidth
        y: (navStack.tabNavigationOffset !== 0 && bar.visible) || !leftColBar.visible
           || leftColBar.width !== navStack.leftColumnWidth
           ? Math.max(bar.height, leftColBar.height) : 0
        width: Theme.isWinPhone ? 0 : px(1)
        height: navStack.height - y
        color: Theme.dividerColor
        z: 1000
        visible: navStack.splitViewActive
    }

    NavigationBar {
        id: bar

        readonly property Item page: navStack._barPage
        readonly property Item outgoing: navStack._outgoingPage

        z: 2
        anchors.top: parent.top
        anchors.topMargin: navStack.tabNavigationOffset
        anchors.right: parent.right
        anchors.left: !navStack.splitViewActive ? parent.left
                    : leftColDivider.y > 0 ? leftColBar.right : leftColDivider.right
        titleItem: page ? page.titleItem : null // qmllint disable type
        rightBarItem: page && page.rightBarItem ? page.rightBarItem : null // qmllint disable type
        leftBarItem: page && page.leftBarItem ? page.leftBarItem // qmllint disable type
                   : !navStack.splitView && navStack.defaultLeftBarItem
                     ? navStack.defaultLeftBarItem : null
        translucency: page && page.navigationBarTranslucency ? page.navigationBarTranslucency // qmllint disable type
                                                             : 0
        backButtonVisible: navStack._backButtonVisible(page)
        visible: !navStack.currentPage || !navStack.currentPage.navigationBarHidden // qmllint disable type
        transitionFactor: outgoing && outgoing.transitionFactor ? outgoing.transitionFactor : 0 // qmllint disable type
        transitionTitleItem: outgoing ? outgoing.titleItem : null // qmllint disable type
        transitionRightBarItem: outgoing && outgoing.rightBarItem ? outgoing.rightBarItem : null // qmllint disable type
        transitionLeftBarItem: outgoing && outgoing.leftBarItem ? outgoing.leftBarItem // qmllint disable type
                             : outgoing && !navStack.splitView && navStack.defaultLeftBarItem
                               ? navStack.defaultLeftBarItem : null
        transitionTranslucency: outgoing && outgoing.navigationBarTranslucency // qmllint disable type
                                ? outgoing.navigationBarTranslucency : 0
        transitionBackButtonVisible: navStack._backButtonVisible(outgoing)
        transitionNavigationBarHidden: !!outgoing && !!outgoing.navigationBarHidden // qmllint disable type
        clip: navStack.splitViewActive && !leftColBar.visible
    }

    StackView {
        id: stack

        readonly property bool animatePushEnter: !navStack.splitViewActive
                                                 || depth > navStack.leftColumnIndex + 1
        readonly property bool animatePushEnterRight: !navStack.splitViewActive
                                                      || depth > navStack.leftColumnIndex + 2
        readonly property bool animatePushExit: !navStack.splitViewActive
                                                || depth > navStack.leftColumnIndex + 2
        readonly property bool animatePopEnter: !navStack.splitViewActive
                                                || depth > navStack.leftColumnIndex + 1
        readonly property var delegate: navStack.transitionDelegate

        anchors.top: parent.top
        anchors.topMargin: navStack.tabNavigationOffset
        anchors.left: parent.left
        anchors.leftMargin: navStack.splitViewActive ? navStack.leftColumnWidth : 0
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        pushEnter: animatePushEnter && delegate ? delegate.pushEnter : null
        pushExit: animatePushExit && delegate ? delegate.pushExit : null
        popEnter: animatePopEnter && delegate ? delegate.popEnter : null
        popExit: delegate ? delegate.popExit : null
        replaceEnter: null
        replaceExit: null

        onBusyChanged: {
            if (!busy)
                navStack.transitionFinished()
        }
    }

    StackViewDelegateIos {
        id: delegateIos
        control: stack
        pushAnimationEnabled: stack.animatePushEnterRight
    }

    StackViewDelegateAndroid5 {
        id: delegateAndroid
        control: stack
        pushAnimationEnabled: stack.animatePushEnterRight
    }

    LinearGradient {
        id: shadow

        anchors.top: bar.bottom
        width: navStack.width
        height: dp(bar.shadowHeight)
        opacity: 1 - bar.translucency
        visible: navStack.navigationBarShadow && bar.visible && bar.shadowHeight > 0
        start: Qt.point(0, 0)
        end: Qt.point(0, height)
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.2) }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }
}
