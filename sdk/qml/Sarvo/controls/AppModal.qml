import QtQuick
import Qt5Compat.GraphicalEffects
import "../styles"

// A sheet that slides up from the bottom of the window over the user interface, full-screen
// or of a given height. In the iOS style a full-screen sheet pushes the application's content
// back. While shown it is an entry of the window's modal stack and takes the back key; its
// user may veto a closing through willClose(event).
Item {
    id: modal

    // Public interface
    property Item pushBackContent: null
    property bool fullscreen: true
    property real modalHeight: dp(300)
    property bool closeOnBackgroundClick: closeWithBackButton
    property bool closeWithBackButton: true
    property color backgroundColor: "#fff"
    property color overlayColor: "#000"
    property real overlayOpacity: fullscreen ? 0.1 : 0.6
    property color cornerClipColor: "#000"
    property int openedStatusBarStyle: Theme.colors.statusBarStyleWhite
    property alias contentItem: sheet
    default property alias content: contentPlaceholder.data

    signal opened
    signal closed
    signal willClose(var event)

    function open() {
        if (openAnimation.running || (_onStack && !closeAnimation.running))
            return
        slideIn.from = closeAnimation.running ? sheet.y : totalHeight
        if (closeAnimation.running) {
            closeAnimation.stop()
        } else {
            _pushModal()
            _raise()
        }
        visible = true
        openAnimation.start()
    }

    function close() {
        if (!_onStack || closeAnimation.running)
            return false
        var event = { accepted: true }
        willClose(event)
        if (!event.accepted)
            return false
        slideOut.from = sheet.y
        openAnimation.stop()
        closeAnimation.start()
        return true
    }

    // Internal interface
    property real cornerSize: dp(10)
    property int cornerOffset: cornerSize
    property int initialStatusBarStyle: 0
    property real topPadding: Theme.isIos ? Math.max(Theme.statusBarHeight + dp(6), dp(37))
                                          : Math.max(Theme.safeAreaTop, Theme.statusBarHeight)
    property real totalHeight: _app && _app.contentItem ? _app.contentItem.height : height
    property real contentHeight: fullscreen ? totalHeight - topPadding : modalHeight
    property real scaleFactor: {
        var windowHeight = _app ? _app.height : height
        return windowHeight > 0 ? (windowHeight - (topPadding - dp(10)) * 2) / windowHeight : 1
    }
    readonly property bool isActiveModal: {
        var stack = _app ? _app.modalStack : null
        return !!stack && stack.length > 0 && stack[stack.length - 1] === modal
    }

    visible: false
    anchors.fill: parent

    // Internals
    property var _app: null
    // Whether this sheet has its entry on the modal stack: from the start of an opening to
    // the end of a closing.
    property bool _onStack: false
    readonly property bool _pushesBack: Theme.isIos && fullscreen
    readonly property bool _darkens: Theme.isIos || !fullscreen

    function _pushModal() {
        _onStack = true
        if (!_app || !_app.modalStack)
            return
        _app.modalStack.push(modal)
        _app.modalStackChanged()
    }

    // Removes this sheet's own entry: sheets and overlays closed in another order than the
    // reverse of their opening would otherwise leave a closed one on the stack, and with it
    // the back key blocked.
    function _popModal() {
        _onStack = false
        var stack = _app ? _app.modalStack : null
        var index = stack ? stack.lastIndexOf(modal) : -1
        if (index < 0)
            return
        stack.splice(index, 1)
        _app.modalStackChanged()
    }

    function _raise() {
        var siblings = parent ? parent.children : []
        var highest = 1
        for (var i = 0; i < siblings.length; ++i)
            highest = Math.max(highest, siblings[i].z)
        if (z !== highest)
            z = highest + 1
    }

    function _finishClosing() {
        visible = false
        z = 0
        _popModal()
        closed()
    }

    Component.onCompleted: {
        _app = typeof getApplication === "function" ? getApplication() : null
        if (_app && _app.contentItem)
            parent = _app.contentItem
    }

    Connections {
        target: modal._app
        ignoreUnknownSignals: true

        function onBackButtonPressedGlobally(event) {
            if (event.accepted)
                return
            if (modal.visible && !openAnimation.running && !closeAnimation.running
                    && modal.isActiveModal) {
                if (modal.closeWithBackButton)
                    modal.close()
                event.accepted = true
            }
        }
    }

    ParallelAnimation {
        id: openAnimation

        NumberAnimation {
            id: slideIn

            target: sheet
            property: "y"
            to: modal.totalHeight - modal.contentHeight
            duration: modal.fullscreen ? 500 : 400
            easing.type: Easing.OutExpo
        }
        NumberAnimation {
            target: modal._pushesBack ? modal.pushBackContent : null
            property: "scale"
            to: modal.scaleFactor
            duration: 300
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: modal._pushesBack ? appContentOverlay : null
            property: "scale"
            to: modal.scaleFactor
            duration: 300
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: modal._darkens ? appContentOverlayRect : null
            property: "opacity"
            to: modal.overlayOpacity
            duration: modal.fullscreen ? 300 : 200
        }
        NumberAnimation {
            target: modal._pushesBack ? modal : null
            property: "cornerOffset"
            to: 0
            duration: 300
            easing.type: Easing.OutQuad
        }
        SequentialAnimation {
            PauseAnimation { duration: 100 }
            ScriptAction {
                script: {
                    if (!modal.fullscreen) // qmllint disable type
                        return
                    modal.initialStatusBarStyle = Theme.colors.statusBarStyle
                    Theme.colors.statusBarStyle = modal.openedStatusBarStyle
                }
            }
        }

        onFinished: modal.opened()
    }

    ParallelAnimation {
        id: closeAnimation

        NumberAnimation {
            id: slideOut

            target: sheet
            property: "y"
            to: modal.totalHeight
            duration: modal.fullscreen ? 300 : 200
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: modal._pushesBack ? modal.pushBackContent : null
            property: "scale"
            to: 1
            duration: 300
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: modal._pushesBack ? appContentOverlay : null
            property: "scale"
            to: 1
            duration: 300
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: modal._darkens ? appContentOverlayRect : null
            property: "opacity"
            to: 0
            duration: 300
        }
        NumberAnimation {
            target: modal._pushesBack ? modal : null
            property: "cornerOffset"
            to: modal.cornerSize
            duration: 300
            easing.type: Easing.OutQuad
        }
        SequentialAnimation {
            PauseAnimation { duration: 100 }
            ScriptAction {
                script: {
                    if (modal.fullscreen) // qmllint disable type
                        Theme.colors.statusBarStyle = modal.initialStatusBarStyle
                }
            }
        }

        onFinished: modal._finishClosing()
    }

    // Takes every click beside the sheet: the user interface behind gets none while shown.
    MouseArea {
        anchors.fill: parent
        enabled: modal.visible
        onClicked: {
            if (!modal.fullscreen && modal.closeOnBackgroundClick)
                modal.close()
        }
    }

    Item {
        id: appContentOverlay

        anchors.fill: parent

        Rectangle {
            id: appContentOverlayRect

            anchors.fill: parent
            color: modal.overlayColor
            opacity: 0
            visible: opacity > 0
        }

        Loader {
            id: appContentCornerLeft

            anchors.top: parent.top
            anchors.left: parent.left
            anchors.leftMargin: -modal.cornerOffset
            active: Theme.isIos
            sourceComponent: cornerComponent
        }

        Loader {
            id: appContentCornerRight

            anchors.top: parent.top
            anchors.right: parent.right
            anchors.rightMargin: -modal.cornerOffset
            rotation: 90
            active: Theme.isIos
            sourceComponent: cornerComponent
        }
    }

    Item {
        id: sheet

        width: modal.width
        height: modal.contentHeight
        // The animations write y without replacing this binding, so that the sheet stands
        // where it belongs after each animation and on every change of the window's size.
        y: modal.visible && !openAnimation.running ? modal.totalHeight - modal.contentHeight
                                                   : modal.totalHeight

        MouseArea {
            anchors.fill: parent

            Rectangle {
                id: contentPlaceholder

                anchors.fill: parent
                color: modal.backgroundColor
            }
        }

        Loader {
            id: contentCornerLeft

            anchors.top: parent.top
            anchors.left: parent.left
            anchors.leftMargin: -modal.cornerOffset
            active: Theme.isIos
            sourceComponent: cornerComponent
        }

        Loader {
            id: contentCornerRight

            anchors.top: parent.top
            anchors.right: parent.right
            anchors.rightMargin: -modal.cornerOffset
            rotation: 90
            active: Theme.isIos
            sourceComponent: cornerComponent
        }
    }

    // Paints the clip colour outside a quarter circle centred at the piece's bottom-right
    // corner: the area below looks rounded there.
    Component {
        id: cornerComponent

        Item {
            width: modal.cornerSize
            height: modal.cornerSize

            Rectangle {
                id: cornerFill

                anchors.fill: parent
                color: modal.cornerClipColor
                visible: false
            }

            Item {
                id: cornerMask

                anchors.fill: parent
                visible: false

                Rectangle {
                    width: 2 * modal.cornerSize
                    height: 2 * modal.cornerSize
                    radius: modal.cornerSize
                    color: "black"
                }
            }

            OpacityMask {
                anchors.fill: parent
                source: cornerFill
                maskSource: cornerMask
                invert: true
            }
        }
    }
}
