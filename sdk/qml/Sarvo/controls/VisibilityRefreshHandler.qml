import QtQuick
import "../styles"

// The header or footer of a list that asks for more data when it scrolls into view: at the
// top when pulled a little past the start, at the bottom once fully shown (endless lists).
Item {
    id: handler

    // A header's or footer's parent is the list's content item, whose parent is the list.
    property ListView listView: parent && parent.parent && parent.parent.headerItem !== undefined // qmllint disable type
                                ? parent.parent : null
    property alias canRefresh: handler.visible
    property alias defaultAppActivityIndicatorVisible: defaultAppActivityIndicator.visible

    signal refresh

    function callRefresh() {
        if (_.refreshing || !visible)
            return
        // Guards against a refresh handler that changes the list synchronously.
        _.refreshing = true
        refresh()
        _.refreshing = false
    }

    height: visible ? dp(48) : 0
    width: visible && parent ? parent.width : 0

    QtObject {
        id: _

        readonly property bool isHeader: !!handler.listView
                                         && handler.listView.headerItem === handler
        readonly property bool isFooter: !!handler.listView
                                         && handler.listView.footerItem === handler
        property point posInList: Qt.point(0, 0)
        property bool isAtBeginning: false
        property bool isAtEnd: true
        property bool refreshing: false
        property bool destructing: false

        function scheduleUpdate() {
            if (!destructing)
                Qt.callLater(update) // qmllint disable type
        }

        function update() {
            if (destructing || !handler.listView)
                return
            posInList = handler.mapToItem(handler.listView, 0, 0)
            isAtBeginning = posInList.y > 1
            // Fully in view includes resting exactly at the list's end.
            isAtEnd = posInList.y <= handler.listView.height - handler.height
        }

        onIsAtBeginningChanged: {
            if (isAtBeginning && isHeader && posInList.y < handler.height)
                handler.callRefresh()
        }

        onIsAtEndChanged: {
            if (isAtEnd && isFooter)
                handler.callRefresh()
        }
    }

    Component.onDestruction: _.destructing = true

    Connections {
        target: handler.listView

        function onContentHeightChanged() { _.scheduleUpdate() }
        function onContentYChanged() { _.scheduleUpdate() }
        function onHeightChanged() { _.scheduleUpdate() }
    }

    Item {
        id: defaultAppActivityIndicator

        property Item indicator: null

        anchors.centerIn: parent
        height: handler.height
        width: height

        // Made from its document at run time, so that the handler also works in a module
        // built without the indicator.
        Component.onCompleted: {
            var component = Qt.createComponent("AppActivityIndicator.qml")
            if (component.status === Component.Ready)
                indicator = component.createObject(defaultAppActivityIndicator, {
                    width: Qt.binding(function () { return defaultAppActivityIndicator.width }),
                    height: Qt.binding(function () { return defaultAppActivityIndicator.height }),
                    color: Theme.disabledColor
                })
        }
    }
}
