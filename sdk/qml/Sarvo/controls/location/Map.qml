import QtQuick
import QtPositioning

// A map view for builds whose Qt offers no Qt Location: it keeps the view's centre and zoom
// level in Web Mercator, places its map items on the view and answers to panning, flicking
// and pinching. It fetches no tiles; `plugin` is kept for the caller's sake only.
Item {
    id: map

    property var plugin: null
    property var center: QtPositioning.coordinate(0, 0)
    property real zoomLevel: 0
    property real minimumZoomLevel: 0
    property real maximumZoomLevel: 20
    property var visibleRegion: QtPositioning.shape()
    property color color: "#e0e0e0"
    readonly property var mapItems: _mapItems
    readonly property MapGestureArea gesture: MapGestureArea {}

    property var _mapItems: []
    readonly property real _tileSize: 256
    readonly property real _worldSize: _tileSize * Math.pow(2, zoomLevel)

    clip: true

    function addMapItem(item) {
        if (!item || _mapItems.indexOf(item) >= 0)
            return
        item.parent = itemLayer
        item.map = map
        _mapItems = _mapItems.concat([item])
    }

    function removeMapItem(item) {
        var index = _mapItems.indexOf(item)
        if (index < 0)
            return
        var items = _mapItems.slice()
        items.splice(index, 1)
        _mapItems = items
        item.map = null
        item.parent = null
    }

    function clearMapItems() {
        while (_mapItems.length > 0)
            removeMapItem(_mapItems[_mapItems.length - 1])
    }

    // Web Mercator: the world is a square of `_worldSize` pixels.
    function _project(coordinate) {
        var latitude = Math.max(-85.05112878, Math.min(85.05112878, coordinate.latitude))
        var sinLatitude = Math.sin(latitude * Math.PI / 180)
        return Qt.point((coordinate.longitude + 180) / 360 * _worldSize,
                        (0.5 - Math.log((1 + sinLatitude) / (1 - sinLatitude)) / (4 * Math.PI))
                        * _worldSize)
    }

    function _unproject(point) {
        var longitude = point.x / _worldSize * 360 - 180
        var n = Math.PI - 2 * Math.PI * point.y / _worldSize
        var latitude = 180 / Math.PI * Math.atan(0.5 * (Math.exp(n) - Math.exp(-n)))
        return QtPositioning.coordinate(latitude, longitude)
    }

    function fromCoordinate(coordinate) {
        if (!coordinate || !coordinate.isValid)
            return Qt.point(NaN, NaN)
        var point = _project(coordinate)
        var middle = _project(center)
        return Qt.point(point.x - middle.x + width / 2, point.y - middle.y + height / 2)
    }

    function toCoordinate(position) {
        var middle = _project(center)
        return _unproject(Qt.point(position.x - width / 2 + middle.x,
                                   position.y - height / 2 + middle.y))
    }

    function metersPerPixel(latitude) {
        return 40075016.686 * Math.cos(latitude * Math.PI / 180) / _worldSize
    }

    function pan(dx, dy) {
        center = toCoordinate(Qt.point(width / 2 + dx, height / 2 + dy))
    }

    // Centres the view on the region and picks the zoom level at which it fits.
    function _fitRegion(region) {
        if (!region || !region.isValid || width <= 0 || height <= 0)
            return
        var box = QtPositioning.shapeToRectangle(region.boundingGeoRectangle())
        var middle = box.center
        var heightMeters = middle.distanceTo(
                    QtPositioning.coordinate(box.topLeft.latitude, middle.longitude)) * 2
        var widthMeters = middle.distanceTo(
                    QtPositioning.coordinate(middle.latitude, box.topLeft.longitude)) * 2
        var meters = Math.max(heightMeters / height, widthMeters / width)
        center = middle
        if (meters > 0) {
            var zoom = Math.log(40075016.686 * Math.cos(middle.latitude * Math.PI / 180)
                                / (_tileSize * meters)) / Math.LN2
            zoomLevel = Math.max(minimumZoomLevel, Math.min(maximumZoomLevel, zoom))
        }
    }

    onVisibleRegionChanged: _fitRegion(visibleRegion)

    Rectangle {
        anchors.fill: parent
        color: map.color
    }

    Item {
        id: itemLayer

        anchors.fill: parent
        z: 1
    }

    DragHandler {
        id: panHandler

        property point _last

        target: null
        enabled: map.gesture.enabled
                 && (map.gesture.acceptedGestures & MapGestureArea.PanGesture) !== 0
        onActiveChanged: {
            _last = centroid.position
            if (!active && (map.gesture.acceptedGestures & MapGestureArea.FlickGesture) !== 0) {
                flick.velocity = Qt.point(centroid.velocity.x, centroid.velocity.y)
                flick.restart()
            }
        }
        onTranslationChanged: {
            if (!active)
                return
            var position = centroid.position
            map.pan(_last.x - position.x, _last.y - position.y)
            _last = position
        }
    }

    PinchHandler {
        property real _startZoom

        target: null
        enabled: map.gesture.enabled
                 && (map.gesture.acceptedGestures & MapGestureArea.PinchGesture) !== 0
        onActiveChanged: _startZoom = map.zoomLevel
        onActiveScaleChanged: {
            if (active)
                map.zoomLevel = Math.max(map.minimumZoomLevel, Math.min(
                        map.maximumZoomLevel, _startZoom + Math.log(activeScale) / Math.LN2))
        }
    }

    // A flick goes on after release at a decaying speed.
    NumberAnimation {
        id: flick

        property point velocity
        property real _done: 0

        target: flick
        property: "_done"
        from: 0
        to: 1
        duration: 300
        easing.type: Easing.OutQuad
        onStarted: _previous = 0
        property real _previous: 0
        on_DoneChanged: {
            var step = _done - _previous
            _previous = _done
            map.pan(-velocity.x * 0.3 * step, -velocity.y * 0.3 * step)
        }
    }
}
