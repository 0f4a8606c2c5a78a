import QtQuick

// The map's gesture settings: which of the gestures the map answers to.
QtObject {
    enum Gesture {
        NoGesture = 0,
        PinchGesture = 1,
        PanGesture = 2,
        FlickGesture = 4,
        RotationGesture = 8,
        TiltGesture = 16
    }

    property bool enabled: true
    property int acceptedGestures: MapGestureArea.PinchGesture | MapGestureArea.PanGesture
                                   | MapGestureArea.FlickGesture
}
