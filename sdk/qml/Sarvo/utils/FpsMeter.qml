import QtQuick
import Sarvo 4.0

// A draggable panel with the painted frame-rate graph and its last value, for development.
Item {
    id: panel

    readonly property real fps: meter.fps
    property alias backgroundColor: meter.backgroundColor
    property alias targetColor: meter.targetColor
    property alias sampleColor: meter.sampleColor
    property alias textColor: label.color
    property alias textVisible: label.visible
    property alias dragEnabled: dragArea.enabled

    width: dp(256)
    height: dp(120)

    FpsMeterBase {
        id: meter
        anchors.fill: parent
    }

    Text {
        id: label
        x: dp(10)
        y: dp(5)
        color: "white"
        text: "FPS: " + meter.fps
    }

    MouseArea {
        id: dragArea
        anchors.fill: parent
        drag.target: panel
        drag.axis: Drag.XAndYAxis
        drag.minimumX: 0
        drag.maximumX: panel.parent ? panel.parent.width - panel.width : 0
        drag.minimumY: 0
        drag.maximumY: panel.parent ? panel.parent.height - panel.height : 0
    }
}
