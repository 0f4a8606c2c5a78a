import QtQuick
import QtPositioning
import "location"
import "../styles"

// A map extended by the user's own position: it can run a position source, draw the position
// as a dot with an accuracy circle, move the view to it and report clicks on the map.
Map {
    id: appMap

    property bool enableUserPosition: false
    property bool showUserPosition: false
    readonly property alias userPosition: positionSource.position
    readonly property bool userPositionAvailable: positionSource.available
                                                  && !!userPosition
                                                  && userPosition.longitudeValid
                                                  && userPosition.latitudeValid

    readonly property alias _accuracyCircle: accuracyCircle
    readonly property alias _positionDot: positionDot

    signal mapClicked

    // A coordinate read from the position is a live reference to it; kept values need a copy.
    function _plainCoordinate(coordinate) {
        return QtPositioning.coordinate(coordinate.latitude, coordinate.longitude,
                                        coordinate.altitude)
    }

    function zoomToUserPosition() {
        if (!userPositionAvailable)
            return
        // Without a known accuracy there is no region to fit: only the centre moves.
        if (!userPosition.horizontalAccuracyValid) {
            center = _plainCoordinate(userPosition.coordinate)
            return
        }
        visibleRegion = QtPositioning.circle(userPosition.coordinate,
                                             userPosition.horizontalAccuracy * 4)
    }

    gesture.enabled: true
    gesture.acceptedGestures: MapGestureArea.PanGesture | MapGestureArea.FlickGesture
                              | MapGestureArea.PinchGesture

    PositionSource {
        id: positionSource

        readonly property bool available: valid
                                          && supportedPositioningMethods
                                             !== PositionSource.NoPositioningMethods

        // Positioning stays off while the application is in the background.
        active: (appMap.showUserPosition || appMap.enableUserPosition) && !pauseWatcher.isPaused
        updateInterval: 3000
    }

    Connections {
        id: pauseWatcher

        property bool isPaused: false

        target: typeof getApplication === "function" ? getApplication() : null
        ignoreUnknownSignals: true

        function onApplicationPaused() { isPaused = true }
        function onApplicationResumed() { isPaused = false }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: appMap.mapClicked()
    }

    MapCircle {
        id: accuracyCircle

        property int minRadius: 25
        readonly property bool itemVisible: appMap.showUserPosition
                                            && appMap.userPositionAvailable
                                            && appMap.userPosition.horizontalAccuracyValid
                                            && appMap.userPosition.horizontalAccuracy
                                               >= minRadius

        color: Theme.tintColor
        border.width: 0
        opacity: 0.25
        z: 1
        visible: itemVisible

        function _place() {
            if (itemVisible) {
                appMap.addMapItem(accuracyCircle)
                center = Qt.binding(function () { return appMap.userPosition.coordinate })
                radius = Qt.binding(function () {
                    var position = appMap.userPosition
                    return appMap.userPositionAvailable && position.horizontalAccuracyValid
                            && position.horizontalAccuracy >= minRadius
                            ? position.horizontalAccuracy : minRadius
                })
            } else {
                // A plain value: the circle no longer follows the position.
                center = appMap._plainCoordinate(appMap.userPosition.coordinate)
                radius = 0
                appMap.removeMapItem(accuracyCircle)
            }
        }

        Component.onCompleted: _place()
        onItemVisibleChanged: _place()
    }

    MapQuickItem {
        id: positionDot

        readonly property bool itemVisible: appMap.showUserPosition
                                            && appMap.userPositionAvailable

        coordinate: appMap.userPosition.coordinate
        anchorPoint.x: dot.width * 0.5
        anchorPoint.y: dot.height * 0.5
        z: 2
        visible: itemVisible

        sourceItem: Rectangle {
            id: dot

            width: dp(20)
            height: width
            radius: width
            color: Theme.tintColor
            border.width: dp(3)
            border.color: "white"
        }

        function _place() {
            if (itemVisible)
                appMap.addMapItem(positionDot)
            else
                appMap.removeMapItem(positionDot)
        }

        Component.onCompleted: _place()
        onItemVisibleChanged: _place()
    }
}
