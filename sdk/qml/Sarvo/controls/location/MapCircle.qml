import QtQuick
import QtPositioning

// A circle of `radius` metres around `center`, drawn on the map that holds it.
Item {
    id: circle

    property var center: QtPositioning.coordinate()
    property real radius: 0
    property alias color: shape.color
    property alias border: shape.border
    property var map: null

    readonly property point _middle: map && center && center.isValid
                                     ? map.fromCoordinate(center) : Qt.point(NaN, NaN)
    readonly property real _pixels: map && center && center.isValid
                                    ? radius / map.metersPerPixel(center.latitude) : 0

    x: _middle.x - _pixels
    y: _middle.y - _pixels
    width: 2 * _pixels
    height: 2 * _pixels

    Rectangle {
        id: shape

        anchors.fill: parent
        radius: circle._pixels
    }
}
