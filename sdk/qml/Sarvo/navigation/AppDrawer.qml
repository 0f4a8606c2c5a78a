import QtQuick
import Sarvo 4.0 as Sarvo
import "../styles"
import "../utils"

// A panel sliding in from the left or right edge of its parent. Opened by a swipe from the
// edge strip, open() or toggle(); closed by a swipe, a fling, a tap beside it or the back
// key. Kept open it is a fixed sidebar, which may be minified to a narrow column.
Item {
    id: drawer

    default property alias contentItems: contentArea.data
    property int drawerPosition: drawerPositionLeft
    readonly property int drawerPositionLeft: 1
    readonly property int drawerPositionRight: 2
    property bool keepOpen: false
    property bool minifyEnabled: false
    property bool minified: minifyEnabled
    property bool overlayHidden: false
    property bool openAtStart: false
    property real slideInDist: dp(36)
    property real slideInStartY: 0
    readonly property bool isOpen: internal.isOpen
    property alias dragArea: dragArea

    signal opening
    signal closing

    function open() {
        if (!enabled)
            return false
        var wasOpen = internal.isOpen
        x = internal.openX
        x = Qt.binding(function () { return internal.openX })
        internal.isOpen = true
        return !wasOpen
    }

    function close() {
        if (!enabled || keepOpen)
            return false
        var wasOpen = internal.isOpen
        x = internal.closedX
        x = Qt.binding(function () { return internal.closedX })
        internal.isOpen = false
        return wasOpen
    }

    function toggle() {
        if (minifyEnabled && keepOpen)
            minified = !minified
        else if (internal.isOpen)
            close()
        else
            open()
    }

    function updateMinfied() {
        minified = minifyEnabled && keepOpen
    }

    anchors.top: parent ? parent.top : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    width: minified && keepOpen ? dp(50) : dp(240)
    x: internal.isOpen ? internal.openX : internal.closedX

    Behavior on width {
        NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
    }

    Behavior on x {
        enabled: internal.animationEnabled && !dragArea.drag.active
        NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
    }

    onMinifyEnabledChanged: updateMinfied()
    onKeepOpenChanged: internal.keepOpenChanged()

    Component.onCompleted: {
        if (keepOpen)
            internal.keepOpenChanged()
        animationTimer.start()
    }

    Connections {
        target: Theme
        function onPlatformChanged() { drawer.updateMinfied() }
    }

    // Overlays, dialogs and the picture viewer lie above the window's content and so above
    // the drawer: while one shows, the back key is its to take, whatever order the handlers
    // run in.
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

    Connections {
        target: typeof getApplication === "function" ? getApplication() : null
        function onBackButtonPressedGlobally(event) {
            if (event.accepted || drawer._overlayOpen(getApplication()))
                return
            if (drawer.close())
                event.accepted = true
        }
    }

    QtObject {
        id: internal

        property bool isOpen: drawer.openAtStart
        property bool animationEnabled: false
        readonly property bool isLeft: drawer.drawerPosition === drawer.drawerPositionLeft
        readonly property bool isRight: drawer.drawerPosition === drawer.drawerPositionRight
        readonly property real parentWidth: drawer.parent ? drawer.parent.width : 0
        readonly property real closedX: isLeft ? -drawer.width : parentWidth
        readonly property real openX: isLeft ? 0 : parentWidth - drawer.width
        readonly property int slidedDist: isLeft ? drawer.x - closedX : closedX - drawer.x

        function keepOpenChanged() {
            drawer.updateMinfied()
            if (drawer.keepOpen)
                drawer.open()
            else
                drawer.close()
        }

        onIsOpenChanged: {
            if (isOpen)
                drawer.opening()
            else
                drawer.closing()
        }
    }

    Timer {
        id: animationTimer
        interval: 1
        onTriggered: internal.animationEnabled = true
    }

    VelocityMeasurement {
        id: velocity

        target: drawer
        property: "x"
        enabled: dragArea.drag.active
    }

    Rectangle {
        id: overlay

        z: 0
        readonly property point origin: drawer.parent ? drawer.mapFromItem(drawer.parent, 0, 0)
                                                      : Qt.point(0, 0)
        x: origin.x
        y: origin.y
        width: internal.parentWidth
        height: drawer.parent ? drawer.parent.height : 0
        color: Qt.rgba(0, 0, 0, drawer.width > 0 ? internal.slidedDist / drawer.width / 2 : 0)
        visible: !drawer.keepOpen && !drawer.overlayHidden
    }

    MouseArea {
        id: dragArea

        readonly property bool insideDrawerZone: internal.isLeft
                                                 ? mouseX < drawer.width + drawer.slideInDist
                                                 : mouseX > internal.openX - drawer.slideInDist
        property bool _dragged: false

        z: 1
        enabled: !drawer.keepOpen
        x: internal.isOpen || internal.isLeft ? -drawer.x : -drawer.slideInDist
        y: internal.isOpen ? 0 : drawer.slideInStartY
        width: internal.isOpen ? (drawer.overlayHidden ? drawer.slideInDist : internal.parentWidth)
                               : drawer.slideInDist
        height: internal.isOpen ? drawer.height : drawer.height - drawer.slideInStartY
        propagateComposedEvents: !internal.isOpen

        drag.target: !internal.isOpen || insideDrawerZone ? drawer : null
        drag.axis: Drag.XAxis
        drag.minimumX: Math.min(internal.closedX, internal.openX)
        drag.maximumX: Math.max(internal.closedX, internal.openX)
        drag.filterChildren: false
        // The drawer follows the finger exactly, from the press on.
        drag.smoothed: false

        drag.onActiveChanged: {
            if (drag.active)
                _dragged = true
        }
        onReleased: {
            if (!_dragged)
                return
            _dragged = false
            var targetX = internal.isOpen ? internal.closedX : internal.openX
            var time = velocity.timeUntil(targetX)
            if (time > 0 && time < 0.5)
                drawer.toggle()
            else if (internal.slidedDist > drawer.width / 2)
                drawer.open()
            else
                drawer.close()
        }
        onClicked: mouse => {
            // The area starts at the parent's left edge, so its x is the parent's.
            var beside = internal.isLeft ? mouse.x > drawer.x + drawer.width
                                         : mouse.x < internal.openX
            if (!drawer.keepOpen && !drawer.overlayHidden && internal.isOpen && beside) {
                drawer.close()
                return
            }
            mouse.accepted = false
        }
    }

    Item {
        id: contentArea

        z: 2
        width: drawer.width
        height: drawer.height
        visible: dragArea.drag.active || drawer.x !== internal.closedX
    }
}
