import QtQuick
import QtPositioning

// An item placed on the map so that `anchorPoint` of its source item lies on `coordinate`.
Item {
    id: quickItem

    property var coordinate: QtPositioning.coordinate()
    property Item sourceItem: null
    property point anchorPoint: Qt.point(0, 0)
    property var map: null

    readonly property point _position: map && coordinate && coordinate.isValid
                                       ? map.fromCoordinate(coordinate) : Qt.point(NaN, NaN)

    x: _position.x - anchorPoint.x
    y: _position.y - anchorPoint.y
    width: sourceItem ? sourceItem.width : 0
    height: sourceItem ? sourceItem.height : 0

    onSourceItemChanged: {
        if (sourceItem)
            sourceItem.parent = quickItem
    }
}
