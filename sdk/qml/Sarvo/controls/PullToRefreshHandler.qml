import QtQuick
import "../styles"

// Pull a list down past a threshold and release it to ask for new data: an arrow turns while
// pulling, and an activity indicator row stays open while the application reports that it is
// refreshing.
Item {
    id: handler

    property bool pullToRefreshEnabled: true
    // Declared inside a list the handler's parent is the list's content item.
    property Flickable listView: _flickableOf(parent)
    property bool refreshing: false
    property color contentColor: Theme.disabledColor

    signal refresh

    function _flickableOf(item) {
        if (!item)
            return null
        if (item.draggingVertically !== undefined)
            return item
        if (item.parent && item.parent.draggingVertically !== undefined)
            return item.parent
        return null
    }

    width: listView ? listView.width : 0
    height: listView ? listView.height : 0

    QtObject {
        id: _

        property real initialTopMargin: 0
        readonly property bool willRefresh: !!handler.listView
                                            && handler.listView.contentY
                                            < -(content.height + initialTopMargin
                                                + (handler.listView.headerItem // qmllint disable type
                                                   ? handler.listView.headerItem.height : 0))
    }

    function _followRefreshing() {
        if (!pullToRefreshEnabled || !listView)
            return
        // A refresh that starts while the row of the last one is still closing keeps it open:
        // the closing animation would otherwise go on and shut it.
        marginAnim.stop()
        if (refreshing) {
            listView.topMargin = _.initialTopMargin + content.height
        } else if (_.initialTopMargin < listView.topMargin) {
            marginAnim.property = "topMargin"
            marginAnim.startTo(_.initialTopMargin)
        } else {
            listView.topMargin = _.initialTopMargin
            // Only content pulled down past the list's top goes back up; a list scrolled into
            // its rows stays where the user left it.
            if (listView.contentY < -listView.topMargin) {
                marginAnim.property = "contentY"
                marginAnim.startTo(-listView.topMargin)
            }
        }
    }

    onRefreshingChanged: _followRefreshing()
    // Refreshing from the start: while the handler is being made the list and the row's
    // height may not be known yet, so the row is opened once they are.
    Component.onCompleted: {
        if (refreshing)
            _followRefreshing()
    }

    Item {
        id: content

        parent: handler.listView
        z: -1
        height: dp(48)
        anchors.left: parent ? parent.left : undefined
        anchors.right: parent ? parent.right : undefined
        anchors.top: parent ? parent.top : undefined
        anchors.topMargin: _.initialTopMargin
        visible: handler.pullToRefreshEnabled

        AppIcon {
            id: arrow

            anchors.centerIn: parent
            textItem.font.family: Theme.androidIconFont.name // qmllint disable type
            iconType: "arrow_downward"
            size: dp(24)
            color: handler.contentColor
            rotation: _.willRefresh ? 180 : 0
            visible: !handler.refreshing && !!handler.listView
                     && handler.listView.draggingVertically

            Behavior on rotation {
                NumberAnimation { duration: 200 }
            }
        }

        Item {
            id: indicatorHolder

            property Item indicator: null

            anchors.centerIn: parent
            width: indicator ? indicator.width : 0
            height: indicator ? indicator.height : 0
            visible: handler.refreshing

            // Made from its document at run time, so that the handler also works in a module
            // built without the indicator.
            Component.onCompleted: {
                var component = Qt.createComponent("AppActivityIndicator.qml")
                if (component.status === Component.Ready)
                    indicator = component.createObject(indicatorHolder,
                                                       { color: Qt.binding(function () {
                                                           return handler.contentColor
                                                       }) })
            }
        }
    }

    NumberAnimation {
        id: marginAnim

        function startTo(val) {
            to = val
            restart()
        }

        target: handler.listView
        property: "topMargin"
        duration: 250
        easing.type: Easing.OutCubic
    }

    Connections {
        target: handler.pullToRefreshEnabled ? handler.listView : null

        function onDraggingVerticallyChanged() {
            if (handler.listView.draggingVertically) {
                if (!handler.refreshing)
                    _.initialTopMargin = handler.listView.topMargin
            } else if (_.willRefresh) {
                handler.refresh()
            }
        }
    }
}
