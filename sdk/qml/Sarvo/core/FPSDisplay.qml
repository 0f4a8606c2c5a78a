import QtQuick

// A rough frame rate in the lower left corner: counts the steps of an endless animation,
// which steps once per rendered frame, and shows at most 60 per second.
Text {
    id: display

    property real t
    property int frame: 0

    enabled: false
    visible: enabled
    z: 9999

    anchors.left: parent ? parent.left : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.leftMargin: 5
    anchors.bottomMargin: 5

    font.pixelSize: 24
    color: "#ffffff"
    text: sampler.fps

    onTChanged: ++frame

    function _sample() {
        sampler.fps = Math.min(frame, 60)
        frame = 0
    }

    NumberAnimation on t {
        from: 0
        to: 1000
        loops: Animation.Infinite
        running: display.enabled
    }

    Timer {
        id: sampler

        property int fps: 0

        interval: 1000
        repeat: true
        running: display.enabled
        onTriggered: display._sample()
    }
}
